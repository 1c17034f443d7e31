// Coins, level points and mystery boxes held in memory: never in the clear, and an outside change to the
// memory reverts to the last value the game wrote, with a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Guarded.h"

namespace smk {
namespace {

template <typename T>
bool BytesAppearIn(const void* object, std::size_t size, T value) {
    unsigned char pattern[sizeof(T)];
    std::memcpy(pattern, &value, sizeof(T));
    const auto* begin = static_cast<const unsigned char*>(object);
    return std::search(begin, begin + size, pattern, pattern + sizeof(T)) != begin + size;
}

const int kIntValues[] = {0, 1, -1, 10000, 123456789, std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max()};

class GuardedIntTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { log_.ClearSinks(); }
    Log log_;
};

TEST_P(GuardedIntTest, ReadsBackWhatTheGameWrote) {
    GuardedInt coins("Coins", log_);
    coins.Set(GetParam());
    EXPECT_EQ(coins.Get(), GetParam());
    coins = GetParam() / 2;
    EXPECT_EQ(coins.Get(), GetParam() / 2);
    EXPECT_EQ(coins.TamperEvents(), 0);
    EXPECT_TRUE(log_.Lines().empty());
}

// A memory scanner searching for the coin count finds nothing: no copy is kept in the clear. The object is
// built in zeroed memory so every byte scanned was put there by it. (Zero itself is left out: zero bytes
// are everywhere in an object.)
TEST(GuardedMemoryTest, ValueNeverSitsInMemoryInTheClear) {
    Log log;
    // Values with distinctive bytes: a small value such as 1 ("01 00 00 00") can turn up by chance in
    // the object's other fields (a length, a pointer's high bytes), which says nothing about masking.
    for (int value : {123456789, -987654321, 0x5A5A1234, std::numeric_limits<int>::min() + 0x13579,
                      std::numeric_limits<int>::max() - 0x2468}) {
        alignas(GuardedInt) unsigned char memory[sizeof(GuardedInt)] = {};
        auto* coins = new (memory) GuardedInt("Coins", log);
        for (int write = 0; write < 8; ++write) {
            coins->Set(value);
            EXPECT_FALSE(BytesAppearIn(memory, sizeof(memory), value)) << value << " write " << write;
        }
        coins->~GuardedInt();
    }
}

// The attack on a fixed layout: XOR every word of the object with the word a fixed distance later and look
// for the balance. With masks placed anew at every write, no distance gives the balance write after write.
TEST(GuardedMemoryTest, NoMaskSitsAtAFixedDistanceFromItsCopy) {
    Log log;
    constexpr int kWrites = 64;
    constexpr int value = 78428;
    alignas(GuardedInt) unsigned char memory[sizeof(GuardedInt)] = {};
    auto* coins = new (memory) GuardedInt("Coins", log);
    constexpr std::size_t kWords = sizeof(GuardedInt) / sizeof(std::uint32_t);
    // hits[d] counts the writes after which some pair of words d apart XORs to the value.
    std::vector<int> hits(kWords, 0);
    std::vector<int> distances;
    for (int write = 0; write < kWrites; ++write) {
        coins->Set(value);
        std::uint32_t words[kWords];
        std::memcpy(words, memory, sizeof(words));
        for (std::size_t d = 1; d < kWords; ++d) {
            bool found = false;
            for (std::size_t i = 0; i + d < kWords; ++i) found = found || (words[i] ^ words[i + d]) == value;
            hits[d] += found ? 1 : 0;
        }
        distances.push_back(coins->CopySlotForTest(0) - coins->MaskSlotForTest(0));
    }
    for (std::size_t d = 1; d < kWords; ++d) EXPECT_LT(hits[d], kWrites) << "distance of " << d << " words";
    std::sort(distances.begin(), distances.end());
    EXPECT_GT(std::unique(distances.begin(), distances.end()) - distances.begin(), 4);
    EXPECT_EQ(coins->Get(), value);
    EXPECT_EQ(coins->TamperEvents(), 0);
    coins->~GuardedInt();
}

TEST_P(GuardedIntTest, EditOfAnyOneCopyRevertsToTheLastWrittenValue) {
    for (int copy = 0; copy < GuardedInt::kCopies; ++copy) {
        for (GuardedInt::Bits flip : {0x1u, 0x80000000u, 0xFFFFFFFFu, 0x00012300u}) {
            Log log;
            log.ClearSinks();
            GuardedInt coins("Coins", log, 5);
            coins.Set(GetParam());
            coins.FlipBitsForTest(copy, flip);
            EXPECT_EQ(coins.Get(), GetParam()) << "copy " << copy << " flip " << flip;
            EXPECT_EQ(coins.TamperEvents(), 1);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find("Coins"), std::string::npos);
            EXPECT_NE(log.Lines()[0].find("changed outside the game"), std::string::npos);
            // Restored for good: the next read is clean.
            EXPECT_EQ(coins.Get(), GetParam());
            EXPECT_EQ(coins.TamperEvents(), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, GuardedIntTest, ::testing::ValuesIn(kIntValues));

TEST(GuardedTest, RevertsToTheLatestWriteNotTheFirst) {
    Log log;
    log.ClearSinks();
    GuardedInt boxes("MisteryBox", log);
    boxes.Set(3);
    boxes.Set(4);
    boxes.FlipBitsForTest(1, 0x63u);
    EXPECT_EQ(boxes.Get(), 4);
    boxes.Set(5);
    EXPECT_EQ(boxes.Get(), 5);
    EXPECT_EQ(boxes.TamperEvents(), 1);
}

// The masks are drawn anew on every write, so watching which bytes change when the coins change
// does not lead an editor to them.
TEST(GuardedTest, EveryWriteChangesTheMemoryEvenForTheSameValue) {
    Log log;
    GuardedInt coins("Coins", log);
    std::vector<unsigned char> before(sizeof(coins));
    coins.Set(777);
    std::memcpy(before.data(), &coins, sizeof(coins));
    coins.Set(777);
    EXPECT_NE(std::memcmp(before.data(), &coins, sizeof(coins)), 0);
}

TEST(GuardedTest, FloatsAreGuardedBitForBit) {
    std::vector<std::string> reports;
    GuardedFloat points("PlayerLevelPoints", [&](std::string_view line) { reports.emplace_back(line); });
    for (float value : {0.0f, -0.0f, 1.5f, 25000000.0f, std::numeric_limits<float>::denorm_min()}) {
        points.Set(value);
        EXPECT_EQ(std::signbit(points.Get()), std::signbit(value));
        EXPECT_EQ(points.Get(), value);
        points.FlipBitsForTest(2, 0x00400000u);
        EXPECT_EQ(points.Get(), value);
    }
    points.Set(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(points.Get()));
    EXPECT_EQ(points.TamperEvents(), 5);
    EXPECT_EQ(reports.size(), 5u);
}

// Works without a store or a log: the report goes wherever the owner wants it.
TEST(GuardedTest, ReportCallbackReceivesTheLine) {
    std::vector<std::string> reports;
    GuardedInt level("PlayerLevel", [&](std::string_view line) { reports.emplace_back(line); }, 12);
    EXPECT_EQ(level.Get(), 12);
    level.FlipBitsForTest(0, 0x10u);
    EXPECT_EQ(level.Get(), 12);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("PlayerLevel"), std::string::npos);
    EXPECT_NE(reports[0].find("12"), std::string::npos);
}

// With every copy edited differently nothing agrees; it is still reported and the value stays usable.
TEST(GuardedTest, EveryCopyEditedIsStillReported) {
    Log log;
    log.ClearSinks();
    GuardedInt coins("Coins", log, 100);
    coins.FlipBitsForTest(0, 0x1u);
    coins.FlipBitsForTest(1, 0x2u);
    coins.FlipBitsForTest(2, 0x4u);
    int after = coins.Get();
    EXPECT_EQ(coins.TamperEvents(), 1);
    EXPECT_EQ(coins.Get(), after);
    EXPECT_EQ(coins.TamperEvents(), 1);
}

}  // namespace
}  // namespace smk
