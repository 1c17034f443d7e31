/*
 * Filters typed text one code point at a time. Validate first refuses control characters and the
 * replacement character, then applies the rule of the field type, passing names and addresses to
 * their own helpers. The answer is the character to append, possibly in another case, or 0 for a
 * refusal. Nothing is kept between calls: the rules see just the text so far, and they judge the
 * new character as one added at its end.
 */
#include "engine/ui/InputValidation.h"

#include <string_view>

#include "engine/ui/Utf8.h"

namespace smk::InputValidation {

namespace {
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1Control = 0x9F;
constexpr char32_t kAsciiEnd = 0x80;
// 32 in ASCII: 'a' (97) minus 32 is 'A' (65).
constexpr char32_t kCaseOffset = 'a' - 'A';
constexpr std::string_view kEmailSymbols = "!#$%&'*+-/=?^_`{|}~";

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiLetter(char32_t c) { return IsUpper(c) || IsLower(c); }
// Outside ASCII every printable character counts as a letter (accented names, other scripts).
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c >= kAsciiEnd; }

// A byte search is enough for ASCII characters, because the bytes of a multi-byte UTF-8 sequence
// are all 0x80 or above.
bool Contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

// Decodes the whole text, since its last byte may be just the tail of a longer character. Empty
// text gives 0, which matches no letter, space or apostrophe.
char32_t Last(std::string_view current) {
    auto cps = Utf8::Decode(current);
    return cps.empty() ? 0 : cps.back();
}

char32_t ValidateName(std::string_view current, char32_t ch) {
    const char32_t last = Last(current);
    if (IsLetter(ch)) {
        const bool wordStart = current.empty() || last == ' ';
        if (wordStart && IsLower(ch)) return ch - kCaseOffset;
        // The apostrophe exception keeps both cases: after "O'" an 'N' stays 'N', while after "An"
        // it becomes 'n'. Letters outside ASCII pass unchanged, because IsUpper and IsLower cover
        // ASCII only.
        if (!wordStart && last != '\'' && IsUpper(ch)) return ch + kCaseOffset;
        return ch;
    }
    if (ch == ' ') return (!current.empty() && last != ' ' && last != '\'') ? ch : 0;
    // Last gives 0 for empty text, so an apostrophe can't come first either.
    if (ch == '\'') return (!Contains(current, '\'') && IsLetter(last)) ? ch : 0;
    return 0;
}

char32_t ValidateEmail(std::string_view current, char32_t ch) {
    if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
    if (ch == '@') return Contains(current, '@') ? 0 : ch;
    if (ch == '.') return (current.empty() || Last(current) == '.') ? 0 : ch;
    // The range test must come before the cast: narrowed to a byte, U+0121 would become 0x21 and
    // pass as '!'.
    if (ch < kAsciiEnd && Contains(kEmailSymbols, static_cast<char>(ch))) return ch;
    return 0;
}
}  // namespace

char32_t Validate(InputContentType type, std::string_view current, char32_t ch) {
    if (ch < kFirstPrintable || (ch >= kDelete && ch <= kLastC1Control) || ch == Utf8::kReplacement) return 0;
    switch (type) {
        case InputContentType::Standard:
        case InputContentType::Password:
            return ch;
        case InputContentType::Pin:
            return IsDigit(ch) ? ch : 0;
        case InputContentType::IntegerNumber:
            return (IsDigit(ch) || (ch == '-' && current.empty())) ? ch : 0;
        case InputContentType::DecimalNumber:
            if (IsDigit(ch) || (ch == '-' && current.empty())) return ch;
            return (ch == '.' && !Contains(current, '.')) ? ch : 0;
        case InputContentType::Alphanumeric:
            return (IsAsciiLetter(ch) || IsDigit(ch)) ? ch : 0;
        case InputContentType::Name:
            return ValidateName(current, ch);
        case InputContentType::EmailAddress:
            return ValidateEmail(current, ch);
    }
    return 0;
}

}  // namespace smk::InputValidation
