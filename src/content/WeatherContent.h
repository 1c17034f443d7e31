#pragma once
// The game's weather and music as the scenes hold them: the six authored weathers and their skies
// (assets/Weathers.json, skies "Skies/Mobile/<slot>"), the driving scene's weather manager with its
// sky probe, falling leaves, rain and wet roads, the buildings' night windows, and the weather
// clock and music player that every top-level scene brings (only the first of each stays).
#include <vector>

#include "environment/WeatherManager.h"

namespace smk {

class Engine;

namespace WeatherContent {

inline constexpr const char* kDataPath = "Weathers";
// The weather's fixed room identity, the same on every machine.
inline constexpr int kWeatherViewId = 3;

// The authored weathers, in slot order; empty (with a log line) when the data cannot be read.
std::vector<WeatherManager::Weather> LoadWeathers(Engine& engine);
// Registers the sky material of every authored weather.
void RegisterSkies(Engine& engine);
// The weather clock and the music player, kept across scenes.
void AddRunServices(Engine& engine);
// The driving scene's weather; call after the map is dressed.
WeatherManager* AddDrivingWeather(Engine& engine);

}  // namespace WeatherContent
}  // namespace smk
