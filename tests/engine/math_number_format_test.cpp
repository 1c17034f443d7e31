/*
 * Compares the text from FormatN0, FormatCounter and FormatClock with exact expected strings. Most
 * tests loop over a local table of inputs and results, and stream the input into the failure
 * message so that a bad row can be found. No state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/NumberFormat.h"

namespace smk {
namespace {

struct WholeCase {
    long long value;
    const char* expected;
};

TEST(MathNumberFormat, N0GroupsThousandsForEveryWholeNumber) {
    const WholeCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {-100000, "-100,000"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatN0(c.value), c.expected) << c.value;
}

TEST(MathNumberFormat, N0AcceptsEveryIntegerType) {
    EXPECT_EQ(FormatN0(1234567), "1,234,567");
    // INT_MIN is written as a subtraction because 2147483648 does not fit in an int, so the plain
    // literal would have a wider type and miss the int case.
    EXPECT_EQ(FormatN0(-2147483647 - 1), "-2,147,483,648");
    EXPECT_EQ(FormatN0(static_cast<short>(-1234)), "-1,234");
    EXPECT_EQ(FormatN0(4000000000u), "4,000,000,000");
    EXPECT_EQ(FormatN0(std::numeric_limits<unsigned long long>::max()), "18,446,744,073,709,551,615");
}

struct RealCase {
    double value;
    const char* expected;
};

TEST(MathNumberFormat, N0OfRealsRoundsHalfToEvenFirst) {
    const RealCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {-0.4, "0"},
        {0.5, "0"},
        {1.5, "2"},
        {2.5, "2"},
        {999.5, "1,000"},
        {1234.5, "1,234"},
        {1235.5, "1,236"},
        {-1234.5, "-1,234"},
        {1234567.49, "1,234,567"},
        {1e21, "1,000,000,000,000,000,000,000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatN0(c.value), c.expected) << c.value;
    // Floats take the same path.
    EXPECT_EQ(FormatN0(2469.5f), "2,470");
}

struct CounterCase {
    int value;
    int limit;
    const char* expected;
};

// The limit itself prints plainly and the plus sign starts one above it: with limit 9, 9 gives "9"
// and 10 gives "9+".
TEST(MathNumberFormat, CountersStopAtTheirLimit) {
    const CounterCase cases[] = {
        {0, 9, "0"},   {9, 9, "9"},       {10, 9, "9+"},   {250, 9, "9+"},
        {99, 99, "99"}, {100, 99, "99+"}, {5, 99, "5"},    {-3, 9, "-3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCounter(c.value, c.limit), c.expected) << c.value << " limit " << c.limit;
    }
}

struct ClockCase {
    int hour;
    int minute;
    const char* expected;
};

// Hour and minute wrap separately, with no carry: 25:61 gives 01:01, not 02:01, and -1 wraps to
// the last hour or minute.
TEST(MathNumberFormat, ClockShowsTwoDigitsEach) {
    const ClockCase cases[] = {
        {7, 5, "07:05"}, {0, 0, "00:00"}, {23, 59, "23:59"}, {12, 30, "12:30"},
        {24, 60, "00:00"}, {-1, -1, "23:59"}, {25, 61, "01:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatClock(c.hour, c.minute), c.expected) << c.hour << ":" << c.minute;
}

}  // namespace
}  // namespace smk
