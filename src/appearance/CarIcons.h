#pragma once
// The car pictures of the tiles: one texture per car at "CarIcons/" + its catalogue name, rendered
// from each car's model by the icon tool and shipped with the game's assets.
#include <string>

#include "engine/core/Ref.h"

namespace smk {

class Engine;
class RawImage;

namespace CarIcons {

inline constexpr const char* kFolder = "CarIcons/";

// Puts the car's icon on the picture; a car without one shows an empty picture, not a white block.
void Show(Engine& engine, const Ref<RawImage>& picture, const std::string& carName);

}  // namespace CarIcons
}  // namespace smk
