// The mystery box's weighted draw: its shares over many draws with a fixed seed, the boundaries
// of the running totals, and the weights that must never be drawn or must always be.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Random.h"
#include "menu/MisteryBoxDraw.h"
#include "menu/MisteryBoxTable.h"

namespace smk {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Draws with a fixed seed, so a given call has the same result on every run. The counts are
// divided by all draws, misses included, so the shares add up to 1 only when misses is 0; draws
// must be above zero.
std::vector<double> Shares(const std::vector<float>& weights, int draws, int& misses) {
    Random random(20261224);
    std::vector<double> counts(weights.size(), 0.0);
    misses = 0;
    for (int i = 0; i < draws; ++i) {
        const int k = MisteryBoxDraw::WeightedIndex(weights, random);
        // A miss is a negative index and has to be left out before the cast to size_t, which would
        // turn it into a huge one.
        if (k < 0) {
            ++misses;
            continue;
        }
        counts[static_cast<size_t>(k)] += 1.0;
    }
    for (double& c : counts) c /= draws;
    return counts;
}

TEST(MisteryBoxDraw, WeightsOneOneTwoGiveAQuarterAQuarterAndAHalf) {
    int misses = 0;
    const std::vector<double> s = Shares({1, 1, 2}, 200000, misses);
    EXPECT_EQ(misses, 0);
    // The weights add up to 4, so the shares are 1/4, 1/4 and 2/4. Over 200000 draws a share has a
    // standard deviation of about 0.001, which leaves 0.005 well outside the usual scatter.
    EXPECT_NEAR(s[0], 0.25, 0.005);
    EXPECT_NEAR(s[1], 0.25, 0.005);
    EXPECT_NEAR(s[2], 0.5, 0.005);
}

TEST(MisteryBoxDraw, WeightsThatAreNeverDrawnLeaveTheOthersTheirShares) {
    struct Case {
        const char* what;
        std::vector<float> weights;
        std::vector<double> shares;
    };
    // A weight that cannot be drawn must also stay out of the total. For {-5, 1, 3} the total is 4
    // and the shares are 1/4 and 3/4; with the -5 added in it would be -1.
    const std::vector<Case> cases = {
        {"zero first", {0, 3}, {0.0, 1.0}},
        {"negative", {-5, 1, 3}, {0.0, 0.25, 0.75}},
        {"NaN", {kNaN, 1, 3}, {0.0, 0.25, 0.75}},
        {"minus infinity", {-kInf, 2, 2}, {0.0, 0.5, 0.5}},
        {"zero between", {1, 0, 1}, {0.5, 0.0, 0.5}},
    };
    for (const Case& c : cases) {
        int misses = 0;
        const std::vector<double> s = Shares(c.weights, 100000, misses);
        EXPECT_EQ(misses, 0) << c.what;
        for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(s[i], c.shares[i], 0.006) << c.what << " entry " << i;
    }
}

TEST(MisteryBoxDraw, PlusInfinityIsDrawnUnlessAnEarlierOneIs) {
    Random random(3);
    // The repeats show that the result does not hang on the random number: an infinite weight wins
    // over finite ones before and after it, the first of two wins, and NaN and zero ahead of it
    // are passed over.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(MisteryBoxDraw::WeightedIndex(std::vector<float>{5, kInf, 7}, random), 1);
        EXPECT_EQ(MisteryBoxDraw::WeightedIndex(std::vector<float>{kInf, kInf}, random), 0);
        EXPECT_EQ(MisteryBoxDraw::WeightedIndex(std::vector<float>{kNaN, 0, kInf}, random), 2);
    }
}

TEST(MisteryBoxDraw, NothingToDrawGivesMinusOne) {
    Random random(5);
    // No list here has a weight above zero, and one has no entries at all. Both functions answer
    // -1, so a caller must check the result before using it as an index.
    const std::vector<std::vector<float>> none = {{}, {0, 0, 0}, {-1, kNaN, -kInf}, {0}};
    for (const auto& w : none) {
        for (int i = 0; i < 200; ++i) EXPECT_EQ(MisteryBoxDraw::WeightedIndex(w, random), -1);
        EXPECT_EQ(MisteryBoxDraw::LastDrawable(w), -1);
    }
}

TEST(MisteryBoxDraw, ADrawOnARunningTotalGoesToTheEarlierEntry) {
    // This overload takes the roll itself, a fraction of the total weight. The total is 4 and the
    // running totals are 1, 2 and 4: a roll of 0.25 gives 1, which still belongs to entry 0, while
    // 0.2500001 gives just over 1 and goes to entry 1.
    const std::vector<float> w{1, 1, 2};
    EXPECT_EQ(MisteryBoxDraw::WeightedIndex(w, 0.0), 0);
    EXPECT_EQ(MisteryBoxDraw::WeightedIndex(w, 0.25), 0);
    EXPECT_EQ(MisteryBoxDraw::WeightedIndex(w, 0.2500001), 1);
    EXPECT_EQ(MisteryBoxDraw::WeightedIndex(w, 0.5), 1);
    EXPECT_EQ(MisteryBoxDraw::WeightedIndex(w, 1.0), 2);
    // Past every running total (only rounding can do it) nothing is drawn; the box then shows
    // the last entry that can be drawn.
    EXPECT_EQ(MisteryBoxDraw::WeightedIndex(w, 1.5), -1);
    // Going back from the end, NaN and 0 cannot be drawn, so the answer is the 4 at index 1.
    EXPECT_EQ(MisteryBoxDraw::LastDrawable(std::vector<float>{1, 4, 0, kNaN}), 1);
}

TEST(MisteryBoxDraw, HugeFiniteWeightsDoNotOverflowTheSum) {
    // Two of these added as float give infinity, and the shares would be lost; the halves below
    // show that the total stays usable.
    const float big = std::numeric_limits<float>::max();
    int misses = 0;
    const std::vector<double> s = Shares({big, big}, 50000, misses);
    EXPECT_EQ(misses, 0);
    EXPECT_NEAR(s[0], 0.5, 0.01);
    EXPECT_NEAR(s[1], 0.5, 0.01);
}

TEST(MisteryBoxTable, ReadsRowsAndNamesTheBrokenOne) {
    std::vector<MisteryBoxRow> rows;
    std::string error;
    // Each row carries only the field its type needs: the money row has no car name and the car
    // row no money.
    ASSERT_TRUE(MisteryBoxTable::FromJson(R"({"MisteryBoxContents":[
        {"ContentType":"Money","ContentMoney":2500,"Probability":4},
        {"ContentType":"Car","ContentCarName":"Ronin","Probability":0.5}]})",
                                          rows, error))
        << error;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ContentType, MisteryBoxContentType::Money);
    EXPECT_EQ(rows[0].ContentMoney, 2500);
    EXPECT_EQ(rows[1].ContentType, MisteryBoxContentType::Car);
    EXPECT_EQ(rows[1].ContentCarName, "Ronin");
    EXPECT_FLOAT_EQ(rows[1].Probability, 0.5f);

    // Error texts are compared whole, with the row's index in them. In the second case the first
    // row is good, so the index must be 1. 3000000000 is above 2147483647, the largest 32-bit int.
    const std::vector<std::pair<const char*, const char*>> broken = {
        {R"({"MisteryBoxContents":[{"ContentType":"Money","ContentMoney":3000000000,"Probability":1}]})",
         "MisteryBoxContents[0]: ContentMoney does not fit 32 bits"},
        {R"({"MisteryBoxContents":[{"ContentType":"Money","ContentMoney":1,"Probability":1},{"ContentType":"Hat","Probability":1}]})",
         "MisteryBoxContents[1]: ContentType is neither Money nor Car"},
        {R"({"MisteryBoxContents":[{"ContentType":"Car","Probability":1}]})",
         "MisteryBoxContents[0]: ContentCarName is missing"},
        {R"({"MisteryBoxContents":[{"ContentType":"Money","ContentMoney":5}]})",
         "MisteryBoxContents[0]: Probability is not a number"},
        {"{", "not valid JSON"},
    };
    for (const auto& [text, why] : broken) {
        // Each case starts from a fresh copy of the two good rows, so an earlier case cannot hide
        // a change made by a later one.
        std::vector<MisteryBoxRow> kept = rows;
        EXPECT_FALSE(MisteryBoxTable::FromJson(text, kept, error));
        EXPECT_EQ(error, why);
        EXPECT_EQ(kept.size(), rows.size()) << "a broken table leaves what was there";
    }
}

}  // namespace
}  // namespace smk
