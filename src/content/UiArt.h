#pragma once
// Small pictures the menus draw with, made in code: a round badge and a tile face. Each is a
// texture of its own, so widgets tint it (a tile is greyed out by its colour).
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace smk {

class Texture;

namespace UiArt {

// A filled disc with a lighter rim: coins, grip and drift badges.
std::shared_ptr<Texture> Disc(const std::string& name, const Color& fill, const Color& rim);
// A tile face: a dark vertical gradient with a thin light edge, drawn at full strength when the
// image is white.
std::shared_ptr<Texture> TileFace(const std::string& name);

// A shade that is darkest at the top-left corner and fades out toward the right and the bottom:
// a backing for text over the 3D picture without a visible edge.
std::shared_ptr<Texture> CornerShade(const std::string& name, const Color& colour);

}  // namespace UiArt
}  // namespace smk
