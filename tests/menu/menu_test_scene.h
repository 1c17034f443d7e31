#pragma once
// A small menu scene for the menu tests: the menu manager with every widget it drives, the menu
// camera, a saved store in memory, and an HTTP client that answers the connectivity test at once
// (or when told). Registered as "MenuTOLM" at build index 1, with empty drive scenes at 2 and 4.
#include <memory>
#include <string>
#include <vector>

#include "WidgetLookup.h"
#include "camera/MenuCameraPositions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/AudioClip.h"
#include "engine/store/MemorySavedStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuWidgets.h"
#include "settings/GameSettings.h"

namespace smk::menu_test {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kMenuScene = "MenuTOLM";
constexpr int kMenuIndex = 1;
constexpr const char* kProbeAddress = "http://connectivity.test/";
// Long enough that every sound a test makes is still playing when the test looks.
constexpr double kClipSeconds = 60.0;

// Answers every GET at once, online or not; with holdAnswers the answers wait for Answer().
class FakeHttpClient final : public IHttpClient {
public:
    bool online = false;
    // Read only inside Get(): clearing it later does not release requests already held, each of
    // which still needs its own Answer().
    bool holdAnswers = false;
    std::vector<std::shared_ptr<HttpRequest>> requests;

    // The request is kept in requests before any answer, so a test can count requests and later
    // answer a held one. Without holdAnswers it is already complete when the caller receives it.
    std::shared_ptr<HttpRequest> Get(const std::string& url) override {
        auto r = std::make_shared<HttpRequest>(url);
        requests.push_back(r);
        if (!holdAnswers) Answer(*r);
        return r;
    }
    // Looks at online when the answer is given, not when the request was made, so a test can hold
    // a request, change online and then answer it.
    void Answer(HttpRequest& r) const {
        r.Complete(online ? HttpResponse{false, 200, "success", {}} : HttpResponse{true, 0, {}, "no network"});
    }
};

// The registered scene callback keeps the address of this object, so a scene must stay where it
// was constructed and not be copied or moved.
struct MenuTestScene {
    Engine engine{EngineOptions{7, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Empty until Build() has run; Playing() checks it for that reason.
    Ref<MainMenuManager> menu;

    MenuTestScene() {
        engine.services().Set<ISavedStore>(store);
        engine.services().Set<IHttpClient>(http);
        auto settings = std::make_shared<GameSettings>();
        settings->SetString(GameSettings::kConnectivityTestUrl, kProbeAddress);
        engine.services().Set<GameSettings>(settings);
        // Each entry is an object of its own, because Playing() tells the sounds apart by pointer.
        // The list must be full before the menu scene is built, since Build(Engine&) hands it to
        // the manager.
        for (int i = 0; i < MainMenuManager::kClipCount; ++i)
            clips.push_back(std::make_shared<AudioClip>("Clip" + std::to_string(i), kClipSeconds));
        engine.scenes().Register(kMenuScene, kMenuIndex, [this](Engine& e) { Build(e); });
        // The scenes the menu can leave for hold nothing, so a test can follow the change of scene
        // without building a drive.
        engine.scenes().Register("SinglePlayerDrive", MainMenuManager::kSinglePlayerSceneIndex, [](Engine&) {});
        engine.scenes().Register("Lobby", MainMenuManager::kLobbySceneIndex, [](Engine&) {});
    }

    // Loads the menu: its objects are built and awake, but have not started yet.
    MainMenuManager& Build() {
        engine.scenes().LoadScene(kMenuScene);
        engine.Step(1, kFrame);
        // The scene callback returns nothing, so the manager is picked up from its static Instance
        // after the step. A second call replaces the reference with the manager of the newly
        // loaded scene.
        menu = MainMenuManager::Instance;
        return *menu;
    }
    // Loads the menu and runs the frame in which its components start.
    MainMenuManager& Load() {
        // Two frames pass in all, one in Build() and one here. A test that must change something
        // between awake and start calls Build() and takes the second step itself.
        Build();
        engine.Step(1, kFrame);
        return *menu;
    }
    void Seconds(double s) { engine.StepSeconds(s, kFrame); }
    // Inactive objects have to be included, because BuildWidgets switches the panels off and most
    // widgets hang below them.
    GameObject* Find(const std::string& name) const { return engine.FindIncludingInactive(name); }
    bool Active(const std::string& name) const { return test::ActiveByName(engine, name); }
    std::string TextOf(const std::string& name) const { return test::TextByName(engine, name); }
    // Null both when no object has the name and when the object has no Image.
    Image* ImageOf(const std::string& name) const {
        GameObject* g = Find(name);
        return g ? g->GetComponent<Image>() : nullptr;
    }
    // How many one-shots of menu sound i the menu's source is playing now.
    int Playing(int i) const {
        // Gives 0 when no menu is loaded or it has no source. The same sound started twice counts
        // as 2. The index is not checked, so i must lie from 0 to kClipCount - 1.
        AudioSource* s = menu ? menu->Source.Get() : nullptr;
        int n = 0;
        if (s)
            for (const auto& shot : s->oneShots()) n += shot.clip == clips[static_cast<size_t>(i)] ? 1 : 0;
        return n;
    }

private:
    void Build(Engine& e);
    void BuildWidgets(Engine& e, MainMenuManager& m, GameObject* canvas);
};

// Runs as the callback of the menu scene and sets the manager's references before it returns, so
// they are in place by the frame in which the components start.
inline void MenuTestScene::Build(Engine& e) {
    namespace W = MenuWidgets;
    GameObject* host = e.CreateObject("MainMenuManager");
    auto* m = host->AddComponent<MainMenuManager>();
    auto* poses = host->AddComponent<MenuCameraPositions>();
    GameObject* cam = e.CreateObject("MenuCamera");
    poses->MainCamera = cam;
    for (int s = 0; s < MenuCameraPositions::kStateCount; ++s) {
        GameObject* pose = e.CreateObject("Pose" + std::to_string(s));
        // The x of a pose is its state number, so the camera's position tells which pose it took:
        // state 2 stands at (2, 1, -5).
        pose->transform().SetPosition({static_cast<float>(s), 1.0f, -5.0f});
        poses->Positions.emplace_back(pose);
    }
    auto* source = e.CreateObject("Source", host)->AddComponent<AudioSource>();
    // The source here and both particle effects below must stay quiet until the menu starts them,
    // or a test could not tell the menu's doing from the scene's.
    source->playOnAwake = false;
    m->Source = source;
    m->Clips = clips;
    GameObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    BuildWidgets(e, *m, canvas);
    m->MisteryBoxContainer = e.CreateObject("MisteryBoxContainer");
    m->misteryBoxEffect = e.CreateObject("misteryBoxEffect")->AddComponent<ParticleSystem>();
    m->newLevelParticles = e.CreateObject("newLevelParticles")->AddComponent<ParticleSystem>();
    for (auto* fx : {m->misteryBoxEffect.Get(), m->newLevelParticles.Get()}) fx->main.playOnAwake = false;
}

inline void MenuTestScene::BuildWidgets(Engine& e, MainMenuManager& m, GameObject* canvas) {
    namespace W = MenuWidgets;
    const W::Spot wide{W::kCentre, {}, {400, 60}};
    // The panels are named by the canvas's child count taken before each one is added, so the
    // numbers follow the order of this list. All start inactive: a panel found active later was
    // switched on by the menu.
    for (Ref<GameObject>* p : {&m.MainPanel, &m.LevelSelectionPanel, &m.DriverSelectionPanel, &m.CarSelectionPanel,
                               &m.CarCustomizationPanel, &m.CreditsPanel, &m.MisteryBoxPanel, &m.ReviewPanel,
                               &m.LeaderboardPanel, &m.IncreasedLevelAnimationPanel, &m.LoadingIcon}) {
        *p = W::Panel(e, canvas, "Panel" + std::to_string(canvas->childCount()));
        (*p)->SetActive(false);
    }
    // Replaces the numbered name, so this panel can be looked up by its field's name; the other
    // panels of the loop keep their numbers.
    m.MainPanel->SetName("MainPanel");
    for (int i = 0; i < 3; ++i)
        m.reviewPanels.emplace_back(W::Panel(e, m.ReviewPanel.Get(), "reviewPanels" + std::to_string(i)));
    GameObject* main = m.MainPanel.Get();
    // From here on the object names repeat the manager's field names, which is what tests pass to
    // Find(), Active() and TextOf(). Renaming one breaks those lookups.
    m.PlayerCoinsText = W::Label(e, main, "PlayerCoinsText", {}, {W::kTopRight, {-10, -10}, {300, 60}});
    m.playerNameField = W::Field(e, main, "playerNameField", {W::kTopLeft, {10, -10}, {400, 60}}, "name");
    // The handler holds a Ref and checks it on each call, so an edit that ends after the manager
    // is gone does nothing.
    m.playerNameField->onEndEdit.Subscribe([mm = Ref<MainMenuManager>(&m)](const std::string& t) {
        if (MainMenuManager* p = mm.Get()) p->SavePlayerName(t);
    });
    m.playerLevelText = W::Label(e, main, "playerLevelText", {}, {W::kTopLeft, {10, -100}, {200, 60}});
    m.playerLevelFill = W::FillBar(e, main, "playerLevelFill", {W::kTopLeft, {10, -180}, {400, 20}}, Color::white);
    m.MisteryBoxMainIcon = W::Box(e, main, "MisteryBoxMainIcon", {W::kTopRight, {-10, -100}, {100, 100}}, Color::white);
    // The count panel is a child of the icon and the amount text a child of the panel, so
    // switching the icon off takes both with it.
    m.MisteryBoxCountUI = W::Panel(e, &m.MisteryBoxMainIcon->gameObject(), "MisteryBoxCountUI");
    m.MisteryBoxAmounttext = W::Label(e, m.MisteryBoxCountUI.Get(), "MisteryBoxAmounttext", {}, wide);
    m.MisteryBoxCurrencyText = W::Label(e, m.MisteryBoxPanel.Get(), "MisteryBoxCurrencyText", {}, wide);
    m.multiplayerButtonLable = W::Label(e, main, "multiplayerButtonLable", {}, wide);
    m.multiplayerButtonWarningIcon = W::Panel(e, main, "multiplayerButtonWarningIcon");
    m.playModeButtonsHighlights[0] = W::Panel(e, main, "playModeButtonsHighlights[0]");
    m.playModeButtonsHighlights[1] = W::Panel(e, main, "playModeButtonsHighlights[1]");
    m.multiplayerModeVisualElements = W::Panel(e, main, "multiplayerModeVisualElements");
    GameObject* up = m.IncreasedLevelAnimationPanel.Get();
    m.playerLevelTextAnimationPanel = W::Label(e, up, "playerLevelTextAnimationPanel", {}, wide);
    m.playerLevelRewardAText = W::Label(e, up, "playerLevelRewardAText", {}, wide);
    m.playerLevelRewardBText = W::Label(e, up, "playerLevelRewardBText", {}, wide);
    m.playerLevelFillAnimationPanel = W::FillBar(e, up, "playerLevelFillAnimationPanel", wide, Color::white);
    m.playerLevelFillAnimationPanelGlow = W::FillBar(e, up, "playerLevelFillAnimationPanelGlow", wide, Color::yellow);
    m.playerLevelHaloGlow = W::Box(e, up, "playerLevelHaloGlow", wide, Color::yellow);
    // Hangs on the canvas itself and not on a panel, so closing a panel does not hide it.
    m.Fade = W::Box(e, canvas, "Fade", wide, Color::black);
}

}  // namespace smk::menu_test
