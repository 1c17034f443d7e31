#pragma once
// What each kind of input field accepts, one typed character at a time.
#include <string_view>

namespace smk {

enum class InputContentType {
    Standard,       // anything printable
    IntegerNumber,  // digits, a leading minus
    DecimalNumber,  // digits, a leading minus, one decimal point
    Alphanumeric,   // ASCII letters and digits
    Name,           // letters, single spaces and one apostrophe; words start with a capital
    EmailAddress,   // the characters of an address, one '@'
    Password,       // anything printable, shown as '*'
    Pin,            // digits
};

namespace InputValidation {

// The character to append to `current`, possibly changed (a name's capitals), or 0 when refused.
char32_t Validate(InputContentType type, std::string_view current, char32_t ch);

}  // namespace InputValidation
}  // namespace smk
