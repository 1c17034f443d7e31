#pragma once
// The authored menu scene as a player's first start meets it: a fresh engine with the test's own
// seed, a real SQLite store in memory, a headless device, the shipped assets, settings and
// catalogue, the game's scenes (with empty stand-ins for the drives the menu leaves to), and a
// script runner for the headless touches. Each menu test holds or derives from one session.
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "../menu/WidgetLookup.h"
#include "content/MenuScene.h"
#include "content/Scenes.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SqliteSavedStore.h"
#include "menu/GameData.h"
#include "menu/MainMenuManager.h"
#include "settings/GameSettings.h"

namespace smk::menu_session {

constexpr double kFrame = 1.0 / 60.0;

// Answers the connectivity test at once, as a device with or without network would.
class InstantHttpClient final : public IHttpClient {
public:
    bool online = false;
    std::shared_ptr<HttpRequest> Get(const std::string& url) override {
        auto r = std::make_shared<HttpRequest>(url);
        r->Complete(online ? HttpResponse{false, 200, "success", {}} : HttpResponse{true, 0, {}, "no network"});
        return r;
    }
};

// What differs between the menu tests: the random seed, the device's language (empty: the
// process locale's) and the saved player level (none: nothing saved).
struct MenuSessionOptions {
    uint64_t seed = 0;
    std::string language = "English";
    std::optional<int> playerLevel = 1;
};

struct MenuSession {
    Engine engine;
    std::shared_ptr<SqliteSavedStore> store;
    std::shared_ptr<InstantHttpClient> http = std::make_shared<InstantHttpClient>();
    std::shared_ptr<HeadlessDevice> device = std::make_shared<HeadlessDevice>();
    std::ostringstream out;
    ScriptRunner runner{engine, out};
    const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";

    explicit MenuSession(const MenuSessionOptions& options)
        : engine(EngineOptions{options.seed, false}),
          store(std::make_shared<SqliteSavedStore>(":memory:", engine.log())) {
        engine.services().Set<ISavedStore>(store);
        engine.services().Set<IHttpClient>(http);
        engine.services().Set<IDevice>(device);
        if (!options.language.empty()) device->language = options.language;
        Resources::Of(engine).SetAssetsRoot(assets);
        engine.services().Set<GameSettings>(
            std::make_shared<GameSettings>(GameSettings::LoadFiles({assets + "/settings.json"}, engine.log())));
        GameData::Register(engine, assets + "/catalogue.json");
        RegisterScenes(engine);
        // The drives come from their own builders; an empty stand-in keeps the menu's exits testable.
        for (int index : {MainMenuManager::kSinglePlayerSceneIndex, MainMenuManager::kLobbySceneIndex})
            if (!engine.scenes().FindByIndex(index))
                engine.scenes().Register("Drive" + std::to_string(index), index, [](Engine&) {});
        if (options.playerLevel) store->SetInt(SavedStateKeys::kPlayerLevel, *options.playerLevel);
    }

    // Loads the menu scene and runs the frames in which its objects wake and start.
    MainMenuManager& Open() {
        engine.scenes().LoadScene(MenuScene::kName);
        engine.Step(2, kFrame);
        return *MainMenuManager::Instance;
    }
    int Run(const std::string& script) { return runner.RunText(script); }
    void Seconds(double s) { engine.StepSeconds(s, kFrame); }
    GameObject* Find(const std::string& name) const { return engine.FindIncludingInactive(name); }
    bool Active(const std::string& name) const { return test::ActiveByName(engine, name); }
    std::string TextOf(const std::string& name) const { return test::TextByName(engine, name); }
};

// The name of the object a menu field points at, for the "every field has its widget" tables.
template <class T>
std::string NameOf(const Ref<T>& r) {
    return r ? r->gameObject().name() : std::string("<unset>");
}
inline std::string NameOf(const Ref<GameObject>& r) { return r ? r->name() : std::string("<unset>"); }

}  // namespace smk::menu_session
