#pragma once
// The little UTF-8 handling text needs: typed text arrives as UTF-8, limits count characters, and
// text from outside (files, peers, the web) is made clean before it is shown or written.
#include <string>
#include <string_view>
#include <vector>

namespace smk::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Code points of the text; a malformed byte reads as U+FFFD.
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
// Whether every byte belongs to a well-formed sequence.
bool IsValid(std::string_view text);
// The text with each malformed byte written as U+FFFD; clean text comes back unchanged.
std::string Sanitized(std::string_view text);
// Number of code points.
size_t Length(std::string_view text);
// Removes the last code point; false when the text is empty.
bool PopBack(std::string& text);
// The first `count` code points.
std::string Prefix(std::string_view text, size_t count);

}  // namespace smk::Utf8
