/*
 * Derives ordered edges from a corner and signed size, then tests containment and overlap against
 * them.
 */
#include "engine/math/Rect.h"

#include <algorithm>

namespace smk {

float Rect::xMin() const { return std::min(x, x + width); }
float Rect::xMax() const { return std::max(x, x + width); }
float Rect::yMin() const { return std::min(y, y + height); }
float Rect::yMax() const { return std::max(y, y + height); }

// A zero width or height contains no point.
bool Rect::Contains(const Vector2& point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

// Spans 0..2 and 2..4 merely touch: 2 < 2 fails, giving false.
bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

}  // namespace smk
