#include "engine/math/NumberFormat.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/math/Rounding.h"

namespace smk {

namespace {

constexpr char kGroupSeparator = ',';
constexpr int kGroupSize = 3;
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kClockDigits = 2;
// Enough for every finite double written out in full (309 digits) plus sign.
constexpr std::size_t kDoubleDigitsCapacity = 320;

// Inserts separators into a run of plain digits, with an optional leading minus.
std::string GroupDigits(std::string_view digits, bool negative) {
    std::string out;
    out.reserve(digits.size() + digits.size() / kGroupSize + 1);
    if (negative) out.push_back('-');
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % kGroupSize == 0) out.push_back(kGroupSeparator);
        out.push_back(digits[i]);
    }
    return out;
}

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() < kClockDigits) text.insert(0, kClockDigits - text.size(), '0');
    return text;
}

int WrapInto(int value, int modulus) {
    const int wrapped = value % modulus;
    return wrapped < 0 ? wrapped + modulus : wrapped;
}

}  // namespace

std::string FormatN0(unsigned long long value) { return GroupDigits(std::to_string(value), false); }

std::string FormatN0(long long value) {
    // Negate in unsigned arithmetic so INT64_MIN has a magnitude.
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return GroupDigits(std::to_string(magnitude), negative);
}

std::string FormatN0(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0 ? "Infinity" : "-Infinity";
    const double whole = RoundHalfEven(value);
    if (whole == 0.0) return "0";
    std::array<char, kDoubleDigitsCapacity> buffer{};
    const double magnitude = std::fabs(whole);
    // A whole number prints exactly with no decimals; the browser build's library has no floating
    // to_chars, and printf gives the same digits.
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.0f", magnitude);
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "NaN";
    return GroupDigits(std::string_view(buffer.data(), static_cast<std::size_t>(length)), whole < 0.0);
}

std::string FormatCounter(int value, int limit) {
    if (value > limit) return std::to_string(limit) + "+";
    return std::to_string(value);
}

std::string FormatClock(int hour, int minute) {
    return TwoDigits(WrapInto(hour, kHoursPerDay)) + ":" + TwoDigits(WrapInto(minute, kMinutesPerHour));
}

}  // namespace smk
