// What a car costs: a fifth of its list price, worked out in single precision and rounded half to
// even, checked against a model of the same float arithmetic over a sweep of list prices.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "menu/CarSelectionMenu.h"
#include "menu/GameData.h"

namespace smk {
namespace {

// The rule written out with the hardware's float operations and its own rounding (round to
// nearest, ties to even, the default mode): p - 0.8 p in float, widened, rounded.
std::int64_t Float32Model(std::int32_t listPrice) {
    volatile float p = static_cast<float>(listPrice);
    volatile float cut = 0.8f * p;
    volatile float r = p - cut;
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(r)));
}

std::vector<std::int32_t> SweptPrices() {
    std::string error;
    auto catalogue = GameData::LoadFile(std::string(SMK_SOURCE_DIR) + "/assets/catalogue.json", error);
    EXPECT_TRUE(catalogue) << error;
    std::int32_t largest = 0;
    if (catalogue)
        for (const CarClass& c : catalogue->CarList) largest = std::max(largest, c.Price);
    std::vector<std::int32_t> prices{0, 1, 2, 3, 5, 7, 10000, 12345, largest, largest - 1, largest + 1,
                                     std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t p = 0; p < 200000; p += 7) prices.push_back(p);
    for (double p = 200000; p < 2.1e9; p *= 1.013) prices.push_back(static_cast<std::int32_t>(p));
    return prices;
}

TEST(CarPrice, MatchesTheFloat32ModelOverASweepOfListPrices) {
    int differsFromExactFifth = 0;
    for (std::int32_t price : SweptPrices()) {
        const std::int64_t model = Float32Model(price);
        ASSERT_EQ(CarSelectionMenu::CalculateCarPrice(price), model) << "list price " << price;
        const double exactFifth = std::nearbyint(static_cast<double>(price) / 5.0);
        if (static_cast<double>(model) != exactFifth) ++differsFromExactFifth;
    }
    // The sweep reaches prices where the float result and the exact fifth round apart, so a
    // price worked out in double (or as an integer fifth) would fail above.
    EXPECT_GT(differsFromExactFifth, 0);
}

TEST(CarPrice, KnownPrices) {
    struct Case {
        int list;
        int pay;
    };
    for (Case c : {Case{10000, 2000}, Case{12345, 2469}, Case{0, 0}, Case{62000, 12400}, Case{434000, 86800}})
        EXPECT_EQ(CarSelectionMenu::CalculateCarPrice(c.list), c.pay) << c.list;
}

}  // namespace
}  // namespace smk
