#pragma once
// The catalogue asset: every car and driver of the game, read-only while the game runs. It is
// authored in assets/catalogue.json and loaded by the resource path "GameData".
#include <memory>
#include <string>
#include <vector>

#include "menu/CatalogueEntries.h"

namespace smk {

class Engine;

class GameData {
public:
    static constexpr const char* kResourcePath = "GameData";
    static constexpr const char* kNewSeasonName = "SeasonOne";
    static constexpr int32_t kPriceStep = 62000;

    std::string SeasonName = kNewSeasonName;
    std::vector<CarClass> CarList;
    std::vector<DriverClass> DriverList;

    // The index of the LAST car named exactly `carName`; 0 when none is.
    int GetCarIdFromName(const std::string& carName) const;

    // Authoring tools: level i for car i and 2 × i for driver i; price i × 62000 for both.
    void SetCarlevelRequiredByIndex();
    void SetCarPriceByIndex();

    // Parses the catalogue's JSON. On failure returns null and sets `error` to what is wrong and
    // where (the entry and field), so the game can stop with a clear message.
    static std::shared_ptr<GameData> FromJson(const std::string& text, std::string& error);
    // Reads a catalogue file; the error names the file.
    static std::shared_ptr<GameData> LoadFile(const std::string& path, std::string& error);
    // Registers "GameData" with the engine's resources, read from `path` on first load.
    static void Register(Engine& engine, const std::string& path);
};

}  // namespace smk
