/*
 * Prepares an engine for play and adds the game's script verbs. SetUpGame registers the saved
 * store and the settings, then loads the catalogue and the map, and last installs the room client
 * and the scenes. A failed load returns its error text at once, before the room client and scenes
 * are set up, so the caller must not go on to play.
 */
#include "apps/GameSetup.h"

#include <filesystem>

#include "content/BoxVerbs.h"
#include "content/ChallengeVerbs.h"
#include "content/TrafficVerbs.h"
#include "content/DriveVerbs.h"
#include "content/OnlineVerbs.h"
#include "content/RaceVerbs.h"
#include "content/Scenes.h"
#include "content/map/MapBuilder.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SqliteSavedStore.h"
#include "engine/store/StorePath.h"
#include "menu/GameData.h"
#include "rooms/RoomClientSetup.h"
#include "rooms/RoomVerbs.h"
#include "settings/GameSettings.h"

namespace smk {

namespace {
constexpr const char* kCatalogueFile = "catalogue.json";
constexpr const char* kMapName = "open_map";

RoomConnectSettings RoomServerFromSettings(const GameSettings& settings) {
    RoomConnectSettings rooms;
    rooms.address = settings.GetString("roomServer.address", rooms.address);
    double port = settings.GetNumber("roomServer.port", rooms.port);
    // Checked before the cast because a double outside the range of uint16_t has no defined
    // conversion; 70000 leaves the default port in place.
    if (port >= 0 && port <= 65535) rooms.port = static_cast<uint16_t>(port);
    return rooms;
}
}  // namespace

std::string SetUpGame(Engine& engine, const CommandLine& cl) {
    Resources::Of(engine).SetAssetsRoot(cl.assets);
    const std::filesystem::path storePath = cl.store.empty() ? DefaultStorePath() : std::filesystem::path(cl.store);
    engine.services().Set<ISavedStore>(std::make_shared<SqliteSavedStore>(storePath, engine.log()));
    // Stays unset without --settings, rather than holding an empty path.
    std::optional<std::filesystem::path> settingsPath;
    if (!cl.settings.empty()) settingsPath = cl.settings;
    auto settings = std::make_shared<GameSettings>(GameSettings::Load(cl.assets, settingsPath, engine.log()));
    engine.services().Set<GameSettings>(settings);

    // The catalogue and the map are the game's data: without them there is nothing to play.
    const std::string catalogue = cl.assets + "/" + kCatalogueFile;
    std::string error;
    // Loaded here first, so a bad catalogue stops the start with a message before Register is
    // given the same path.
    if (!GameData::LoadFile(catalogue, error)) return error;
    GameData::Register(engine, catalogue);
    MapData map;
    if (!MapBuilder::Load(engine, kMapName, map, error)) return error;

    InstallRoomClient(engine, RoomServerFromSettings(*settings));
    RegisterScenes(engine);
    return {};
}

void AddGameVerbs(ScriptRunner& runner, Engine& engine) {
    AddRoomVerbs(runner, engine);
    AddDriveVerbs(runner, engine);
    AddChallengeVerbs(runner, engine);
    AddBoxVerbs(runner, engine);
    AddTrafficVerbs(runner, engine);
    AddOnlineVerbs(runner, engine);
    AddRaceVerbs(runner, engine);
}

}  // namespace smk
