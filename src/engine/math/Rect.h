#pragma once
// An axis-aligned rectangle: UI layout, screen regions, texture areas. x, y is the minimum corner.
#include "engine/math/Vector2.h"

namespace smk {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // With a negative width or height the min and max swap, so they always bound the area.
    float xMin() const;
    float xMax() const;
    float yMin() const;
    float yMax() const;
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }

    // Inside means min <= p < max on both axes, so tiled rects never both claim a shared edge.
    bool Contains(const Vector2& point) const;
    // True when the two areas share some interior.
    bool Overlaps(const Rect& other) const;

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace smk
