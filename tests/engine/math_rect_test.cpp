/*
 * Checks the containment, edges and overlap of Rect on one rectangle running from 10 to 40 in x
 * and from 20 to 60 in y.
 */
#include <gtest/gtest.h>

#include "engine/math/Rect.h"

namespace smk {
namespace {

struct ContainsCase {
    Vector2 point;
    bool inside;
};

// Minimum edges are inside and maximum edges outside, so a point on the border between two
// adjoining rectangles belongs to just one: x = 40 is already out.
TEST(MathRect, ContainsIncludesTheMinimumEdgesOnly) {
    const Rect r{10.0f, 20.0f, 30.0f, 40.0f};
    const ContainsCase cases[] = {
        {{10.0f, 20.0f}, true},   {{25.0f, 40.0f}, true},  {{39.99f, 59.99f}, true}, {{40.0f, 30.0f}, false},
        {{20.0f, 60.0f}, false}, {{9.99f, 30.0f}, false}, {{20.0f, 19.99f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST(MathRect, EdgesCentreAndOverlap) {
    const Rect r{10.0f, 20.0f, 30.0f, 40.0f};
    EXPECT_EQ(r.xMin(), 10.0f);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25.0f, 40.0f));
    EXPECT_EQ(r.size(), Vector2(30.0f, 40.0f));
    EXPECT_EQ(Rect::MinMaxRect(10.0f, 20.0f, 40.0f, 60.0f), r);
    // A negative size still bounds the same area.
    const Rect flipped{40.0f, 60.0f, -30.0f, -40.0f};
    EXPECT_EQ(flipped.xMin(), 10.0f);
    EXPECT_EQ(flipped.yMax(), 60.0f);
    EXPECT_TRUE(flipped.Contains({25.0f, 40.0f}));
    EXPECT_TRUE(r.Overlaps({30.0f, 50.0f, 100.0f, 100.0f}));
    EXPECT_FALSE(r.Overlaps({40.0f, 20.0f, 10.0f, 10.0f}));  // touching edges only
}

}  // namespace
}  // namespace smk
