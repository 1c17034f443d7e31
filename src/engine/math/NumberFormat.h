#pragma once
// How numbers read on screen: coins, prices and points as whole numbers with thousands separators
// ("N0"), badge counters that stop at a limit ("99+"), and the phone's clock ("07:05").
#include <concepts>
#include <cstdint>
#include <string>

namespace smk {

// "1,234,567", "-1,234", "0". Every 64-bit value, INT64_MIN included.
std::string FormatN0(long long value);
std::string FormatN0(unsigned long long value);
// Rounds half to even first ("2.5" -> "2", "1234.5" -> "1,234"), then as above; values beyond the
// 64-bit range keep all their digits. A result of zero reads "0" (never "-0"). NaN reads "NaN" and
// infinities "Infinity" / "-Infinity".
std::string FormatN0(double value);
// Other integer types (int, short, unsigned, ...) go through the 64-bit forms.
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, long long> && !std::same_as<T, unsigned long long>)
std::string FormatN0(T value) {
    if constexpr (std::signed_integral<T>) {
        return FormatN0(static_cast<long long>(value));
    } else {
        return FormatN0(static_cast<unsigned long long>(value));
    }
}

// The plain number while value <= limit, else the limit followed by "+": (100, 99) -> "99+",
// (9, 9) -> "9", (12, 9) -> "9+".
std::string FormatCounter(int value, int limit);

// "HH:MM" with two digits each: (7, 5) -> "07:05". Hours wrap into 0..23 and minutes into 0..59 so
// the display never grows past five characters.
std::string FormatClock(int hour, int minute);

}  // namespace smk
