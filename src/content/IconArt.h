#pragma once
// Round badges for the drive's HUD, drawn at scene build: a disc in the badge's colour with a white
// rim and a white picture of what it stands for, smoothed at the edges so they read at any size.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace smk {

class Texture;

namespace icon_art {

enum class Glyph {
    Drift,  // a curved arrow: the car sliding round
    Speed,  // three speed lines
    Air,    // a chevron over the ground: a jump
    Bonus,  // a star: a hit-point bonus
    Box,    // a wrapped box: a mystery box
    Grip,   // a tyre with its tread: grip handling
};

std::shared_ptr<Texture> Badge(const std::string& name, Glyph glyph, const Color& fill, int size = 64);

}  // namespace icon_art
}  // namespace smk
