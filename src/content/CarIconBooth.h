#pragma once
// The photo booth the car icon tool renders in: one catalogue car's menu model on a small floor
// disc under a key light, seen in three-quarter view against the tiles' dark backdrop.
#include <string>

namespace smk {

class Engine;

namespace CarIconBooth {
inline constexpr const char* kScene = "CarIconBooth";
inline constexpr int kBuildIndex = 90;
}  // namespace CarIconBooth

// Registers the booth scene; each load shows the car named by `car` at that moment.
void RegisterCarIconBooth(Engine& engine, const std::string& car);

}  // namespace smk
