#pragma once
// Paints the mini-map's picture of the world once, when the drive's scene is built: the ground,
// then fields, plazas, roads and buildings as turned rectangles, each edge smoothed. The picture
// covers a square of the world seen from above, north (+z) at the top, east (+x) to the right.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace smk {

class Texture;

class MiniMapRaster {
public:
    // A rectangle of the world seen from above: centre (x, z), half sizes, turned by yaw degrees.
    struct Shape {
        Vector2 center;
        Vector2 halfSize;
        float yawDegrees = 0.0f;
        Color color;
    };

    // `world` is the square of the world (x, z, width, depth) the picture covers.
    MiniMapRaster(const Rect& world, int pixels);

    // A strip from a to b, `width` wide, with square ends (a road piece).
    void AddStrip(const Vector2& a, const Vector2& b, float width, const Color& color);
    void Add(const Shape& s) { shapes_.push_back(s); }

    // Paints the shapes in the order they were added over the ground colour.
    std::shared_ptr<Texture> Paint(const std::string& name, const Color& ground) const;

    const Rect& world() const { return world_; }

private:
    void PaintShape(Texture& px, const Shape& s) const;

    Rect world_;
    int pixels_;
    std::vector<Shape> shapes_;
};

}  // namespace smk
