#pragma once
// The little UTF-8 handling text entry needs: typed text arrives as UTF-8, limits count characters.
#include <string>
#include <string_view>
#include <vector>

namespace smk::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Code points of the text; a malformed byte reads as U+FFFD.
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
// Number of code points.
size_t Length(std::string_view text);
// Removes the last code point; false when the text is empty.
bool PopBack(std::string& text);
// The first `count` code points.
std::string Prefix(std::string_view text, size_t count);

}  // namespace smk::Utf8
