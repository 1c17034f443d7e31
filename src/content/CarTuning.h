#pragma once
// Each catalogue car's tuning as data: assets/CarTuning.json holds, per car name, the named
// fields of its blueprint (mass, balance, wheels and springs, tyres, drive and differential,
// engine and gears, brakes and ABS, anti-roll bars, air). The file is read when the car
// templates are registered; a car the file leaves out, or whose entry names a field the tuning
// does not know or gives a value of the wrong kind, drives on its built-in values, and the log
// says which car and why. A missing or unreadable file leaves every car on its built-in values.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "content/CarTemplates.h"

namespace smk {

class Engine;

namespace CarTuning {

inline constexpr const char* kResourcePath = "CarTuning";  // <assets>/CarTuning.json
inline constexpr const char* kCarsKey = "Cars";

// Puts the named fields of one car's entry on its model. On an unknown field or a bad value the
// model is left as it was and `error` names the field.
bool ApplyEntry(const nlohmann::json& entry, CarTemplates::CarModel& model, std::string& error);

// Every named field of a model, as its entry in the file.
nlohmann::json EntryOf(const CarTemplates::CarModel& model);

// The models with the file's tuning on them. `text` empty: no file. Each problem (a file that is
// not JSON, a car without an entry, a bad entry) is one line in `problems`.
std::vector<CarTemplates::CarModel> Tuned(const std::string& text, const std::vector<CarTemplates::CarModel>& builtIn,
                                          std::vector<std::string>& problems);

// The catalogue's models tuned from the engine's assets folder, the problems written to the log.
std::vector<CarTemplates::CarModel> Load(Engine& engine);

}  // namespace CarTuning
}  // namespace smk
