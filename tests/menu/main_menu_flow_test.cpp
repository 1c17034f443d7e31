// The menu's panels and camera states, the play modes and the connectivity test, and leaving the
// menu: the fades, the drive it loads and what it saves on the way out.
#include <gtest/gtest.h>

#include "core/SavedStateKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Device.h"
#include "engine/render/Camera.h"
#include "menu/MenuFade.h"
#include "menu_test_scene.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;
using menu_test::MenuTestScene;
using States = MenuCameraPositions::States;

// A menu whose level-up was already rewarded, online or not, with the connectivity test done.
MainMenuManager& LoadSettled(MenuTestScene& s, bool online) {
    // Level 1 is stored as already rewarded, because a fresh profile would start the level-up
    // routine and its panel would disturb the tests. The level and the connection state are set
    // before Load, so the menu finds them when it starts; the two frames afterwards let it take in
    // the answer to its connectivity request.
    s.store->SetInt(Keys::kPlayerLevel, 1);
    s.http->online = online;
    MainMenuManager& m = s.Load();
    s.engine.Step(2, menu_test::kFrame);
    return m;
}

// Returns the names of the active panels in the order of the list below. It reads each panel's own
// active flag, so a panel counts as shown even if a parent object is switched off.
std::vector<std::string> ShownPanels(const MainMenuManager& m) {
    std::vector<std::string> shown;
    for (const Ref<GameObject>* p :
         {&m.MainPanel, &m.LevelSelectionPanel, &m.DriverSelectionPanel, &m.CarSelectionPanel, &m.CarCustomizationPanel,
          &m.CreditsPanel, &m.MisteryBoxPanel, &m.ReviewPanel, &m.LeaderboardPanel, &m.IncreasedLevelAnimationPanel})
        if (p->Get()->activeSelf()) shown.push_back(p->Get()->name());
    return shown;
}

TEST(MainMenuFlow, EachPanelOperationShowsOnlyItsPanelAndSetsItsCameraState) {
    MenuTestScene s;
    MainMenuManager& m = LoadSettled(s, true);
    // The mystery box panel is refused without a box and the leaderboard without a connection, so
    // the table below needs this box and the online start.
    m.IncreasePlayerMisteryBox(1);
    // Pointers to members let one loop call each operation and then look up the panel that belongs
    // to it.
    struct Case {
        void (MainMenuManager::*open)();
        Ref<GameObject> MainMenuManager::*panel;
        States state;
    };
    // The cases run one after another in the same menu, so each also proves that the panel before
    // it was closed. The level-up panel comes after the leaderboard on purpose of the state check:
    // the camera has to change back from Leaderboard to MainMenu for it to pass.
    for (Case c :
         {Case{&MainMenuManager::OpenLevelSelection, &MainMenuManager::LevelSelectionPanel, States::LevelSelection},
          Case{&MainMenuManager::OpenDriverSelection, &MainMenuManager::DriverSelectionPanel, States::DriverSelection},
          Case{&MainMenuManager::OpenCarSelection, &MainMenuManager::CarSelectionPanel, States::CarSelection},
          Case{&MainMenuManager::OpenCredits, &MainMenuManager::CreditsPanel, States::Credits},
          Case{&MainMenuManager::OpenCarCustomization, &MainMenuManager::CarCustomizationPanel, States::Customization},
          Case{&MainMenuManager::OpenMisteryBoxPanel, &MainMenuManager::MisteryBoxPanel, States::MisteryBox},
          Case{&MainMenuManager::OpenLeaderboard, &MainMenuManager::LeaderboardPanel, States::Leaderboard},
          Case{&MainMenuManager::OpenIncreasedLevelAnimationPanel, &MainMenuManager::IncreasedLevelAnimationPanel,
               States::MainMenu},
          Case{&MainMenuManager::OpenMainPanel, &MainMenuManager::MainPanel, States::MainMenu}}) {
        (m.*c.open)();
        const std::string expected = (m.*c.panel)->name();
        EXPECT_EQ(ShownPanels(m), std::vector<std::string>{expected});
        EXPECT_EQ(m.CameraPositions->state, c.state) << expected;
    }
    m.CloseAllUI();
    EXPECT_TRUE(ShownPanels(m).empty());
    EXPECT_EQ(m.CameraPositions->state, States::MainMenu) << "closing everything leaves the camera alone";
}

TEST(MainMenuFlow, TheReviewPanelShowsOneRequestAndLeavesTheDriverPanelAlone) {
    MenuTestScene s;
    MainMenuManager& m = LoadSettled(s, true);
    m.OpenDriverSelection();
    // The review request leaves the driver panel open, so two panels are active at once and the
    // rule of the test above, one panel at a time, doesn't hold here.
    m.OpenReviewPanel(1);
    EXPECT_TRUE(m.ReviewPanel->activeSelf());
    EXPECT_TRUE(m.DriverSelectionPanel->activeSelf());
    EXPECT_FALSE(m.MainPanel->activeSelf());
    EXPECT_EQ(m.CameraPositions->state, States::Review);
    // The argument is an index into reviewPanels: 1 shows the second sub-panel and hides its
    // neighbours.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.reviewPanels[static_cast<size_t>(i)]->activeSelf(), i == 1);
    m.OpenReviewPanel(7);  // a cause without a sub-panel
    // Sub-panel 1 was on after the call before, so an index outside the list must still clear the
    // earlier request.
    for (auto& sub : m.reviewPanels) EXPECT_FALSE(sub->activeSelf());
}

TEST(MainMenuFlow, GuardedPanelsAreRefusedWithTheRefusalSound) {
    MenuTestScene s;
    MainMenuManager& m = LoadSettled(s, false);
    m.OpenLeaderboard();
    EXPECT_EQ(s.Playing(MainMenuManager::kSoundRefused), 1);
    EXPECT_EQ(m.shownPanel(), "MainPanel");
    m.OpenMisteryBoxPanel();  // no box left
    // No frame runs between the two refusals, so the first sound still counts and the number rises
    // to 2.
    EXPECT_EQ(s.Playing(MainMenuManager::kSoundRefused), 2);
    EXPECT_EQ(m.shownPanel(), "MainPanel");
    // A refused call must leave the box container off as well, not just the panel.
    EXPECT_FALSE(m.MisteryBoxContainer->activeSelf());
    m.IncreasePlayerMisteryBox(1);
    m.OpenMisteryBoxPanel();
    EXPECT_EQ(s.Playing(MainMenuManager::kSoundGuardedPanel), 1);
    EXPECT_TRUE(m.MisteryBoxContainer->activeSelf());
    EXPECT_TRUE(m.misteryBoxEffect->isPlaying());
    // Going back to the main panel has to stop the box effect too; swapping the panels alone would
    // leave it playing.
    m.OpenMainPanel();
    EXPECT_FALSE(m.misteryBoxEffect->isPlaying());
}

TEST(MainMenuFlow, WithoutAConnectionSinglePlayerStaysAndTheDriveIsIndexTwo) {
    MenuTestScene s;
    MainMenuManager& m = LoadSettled(s, false);
    EXPECT_FALSE(m.GetInternetConnection());
    // The fallback is true, so this passes only if false was really stored; a missing key would
    // fail. The connected test below uses the opposite fallback for the same reason.
    EXPECT_FALSE(s.store->GetBool(Keys::kInternetConnectionActive, true));
    const Color grey = m.multiplayerButtonLable->color;
    EXPECT_FLOAT_EQ(grey.r, 0.5f);
    EXPECT_FLOAT_EQ(grey.a, 0.5f);
    EXPECT_TRUE(s.Active("multiplayerButtonWarningIcon"));
    // The count is taken first so that the check measures the one sound that SetPlayMode adds.
    const int refusedBefore = s.Playing(MainMenuManager::kSoundRefused);
    // Mode 1 is multiplayer. Offline the request is refused and the highlight stays on button 0.
    m.SetPlayMode(1);
    EXPECT_EQ(s.Playing(MainMenuManager::kSoundRefused), refusedBefore + 1);
    EXPECT_FALSE(m.playMultiplayer);
    EXPECT_TRUE(s.Active("playModeButtonsHighlights[0]"));
    EXPECT_FALSE(s.Active("playModeButtonsHighlights[1]"));
    m.StartLobby();
    EXPECT_FALSE(s.store->GetBool(Keys::kInternetConnectionActive, true));
    // The fade first waits out its delay, then needs 1 / kFadeSpeed seconds for the full way; a
    // speed of 0.5, for example, would take two seconds. The extra 0.2 leaves room for the scene
    // change that follows.
    s.Seconds(MenuFade::kFadeOutDelaySeconds + 1.0 / MenuFade::kFadeSpeed + 0.2);
    EXPECT_EQ(s.engine.scenes().activeSceneIndex(), MainMenuManager::kSinglePlayerSceneIndex);
}

TEST(MainMenuFlow, AConnectedPlayerStartsWithMultiplayerAndGoesToTheLobby) {
    MenuTestScene s;
    MainMenuManager& m = LoadSettled(s, true);
    EXPECT_TRUE(m.GetInternetConnection());
    EXPECT_TRUE(s.store->GetBool(Keys::kInternetConnectionActive, false));
    // Nobody called SetPlayMode here: the positive answer alone switches the menu to multiplayer.
    EXPECT_TRUE(m.playMultiplayer);
    EXPECT_EQ(m.multiplayerButtonLable->color, Color::white);
    EXPECT_FALSE(s.Active("multiplayerButtonWarningIcon"));
    EXPECT_TRUE(s.Active("multiplayerModeVisualElements"));
    EXPECT_EQ(s.http->requests.size(), 1u) << "one test per menu visit";
    EXPECT_EQ(s.http->requests.front()->url(), menu_test::kProbeAddress);
    m.StartLobby();
    EXPECT_TRUE(s.store->GetBool(Keys::kInternetConnectionActive, false));
    s.Seconds(MenuFade::kFadeOutDelaySeconds + 1.0 / MenuFade::kFadeSpeed + 0.2);
    EXPECT_EQ(s.engine.scenes().activeSceneIndex(), MainMenuManager::kLobbySceneIndex);
}

TEST(MainMenuFlow, TheCheckIsAnnouncedWhenTheRequestFinishes) {
    MenuTestScene s;
    // The answer must be held back before Load, since the menu sends its request by itself. That
    // also leaves time to subscribe to the event below before it can be raised.
    s.http->holdAnswers = true;
    s.http->online = true;
    s.store->SetInt(Keys::kPlayerLevel, 1);
    MainMenuManager& m = s.Load();
    int checked = 0;
    m.OnInternetConnectionChecked.Subscribe([&checked] { ++checked; });
    s.Seconds(3.0);
    EXPECT_EQ(checked, 0) << "the test waits for the answer without a time limit";
    EXPECT_FALSE(m.playMultiplayer);
    s.http->Answer(*s.http->requests.front());
    // The menu takes in a finished request while frames run, so the event is expected after these
    // steps and not straight after Answer.
    s.engine.Step(2, menu_test::kFrame);
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(m.playMultiplayer);
}

TEST(MainMenuFlow, StartingADriveSavesTheCoinsAndFadesPictureAndSoundOut) {
    MenuTestScene s;
    s.http->online = false;
    MainMenuManager& m = s.Load();  // a new profile: the level-up pays 100
    // One second in, the level-up is still running, as its panel bar alone takes five seconds to
    // fill. StartNewLevel therefore meets a live routine and has to end it.
    s.Seconds(1.0);
    m.StartNewLevel(MainMenuManager::kSinglePlayerSceneIndex);
    // The starting 10000 coins plus 100 for reaching level 1.
    EXPECT_EQ(s.store->GetInt(Keys::kCoins), 10100);
    EXPECT_FALSE(m.levelUpRunning()) << "nothing of the menu runs into the fade";
    EXPECT_TRUE(m.LoadingIcon->activeSelf());
    EXPECT_TRUE(ShownPanels(m).empty());
    // Half a second past the delay lies inside the fade, so the alpha is checked against open
    // bounds and not against an exact value.
    s.Seconds(MenuFade::kFadeOutDelaySeconds + 0.5);
    EXPECT_TRUE(m.Fade->gameObject().activeSelf());
    const float a = m.Fade->color.a;
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    // Sound and picture are tied together: at an alpha of 0.25 the volume is 0.75.
    EXPECT_NEAR(AudioListener::Volume(s.engine), 1.0f - a, 1e-5f);
    s.Seconds(1.0 / MenuFade::kFadeSpeed);
    EXPECT_EQ(s.engine.scenes().activeSceneIndex(), MainMenuManager::kSinglePlayerSceneIndex);
    // The volume is kept by the engine and stays at 0 across the scene change, so the loaded scene
    // starts silent until something raises it.
    EXPECT_FLOAT_EQ(AudioListener::Volume(s.engine), 0.0f);
}

TEST(MainMenuFlow, TheMenuFadesInWithItsSound) {
    MenuTestScene s;
    MainMenuManager& m = LoadSettled(s, false);
    EXPECT_TRUE(m.Fade->gameObject().activeSelf());
    // Two frames after loading, the fade-in is still in its delay, so the sound is fully down.
    EXPECT_FLOAT_EQ(AudioListener::Volume(s.engine), 0.0f);
    s.Seconds(MenuFade::kFadeInDelaySeconds + 0.6);
    const float a = m.Fade->color.a;
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    EXPECT_NEAR(AudioListener::Volume(s.engine), 1.0f - a, 1e-5f);
    s.Seconds(1.0 / MenuFade::kFadeSpeed);
    // At the end the fade object is switched off, not just made transparent, so it no longer
    // covers the menu's controls.
    EXPECT_FALSE(m.Fade->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(AudioListener::Volume(s.engine), 1.0f);
}

TEST(MainMenuFlow, QuittingSavesTheMenuAsTheLastScene) {
    MenuTestScene s;
    MainMenuManager& m = LoadSettled(s, false);
    m.Quit();
    EXPECT_EQ(s.store->GetString(Keys::kLastSceneOpened), "MenuTOLM");
    EXPECT_TRUE(s.engine.quitRequested());
}

TEST(MainMenuFlow, AnyOtherEndOfTheApplicationSavesItToo) {
    // The store is created outside the scene so that it outlives the engine and can be read after
    // the teardown.
    auto store = std::make_shared<MemorySavedStore>();
    {
        MenuTestScene s;
        s.store = store;
        // Both places need the shared store: the helpers write through the scene's pointer, while
        // the menu finds its store through the engine's services. The swap has to come before
        // loading.
        s.engine.services().Set<ISavedStore>(store);
        LoadSettled(s, false);
        // Another name is written over whatever loading may have saved, so the value found at the
        // end can only come from the teardown.
        store->SetString(Keys::kLastSceneOpened, "SomewhereElse");
    }  // the window is closed: the engine goes away
    EXPECT_EQ(store->GetString(Keys::kLastSceneOpened), "MenuTOLM");
}

TEST(MainMenuFlow, LinksOpenOnlyWebAddresses) {
    MenuTestScene s;
    // The headless device records the addresses it is asked to open, so no browser is started.
    auto device = std::make_shared<HeadlessDevice>();
    s.engine.services().Set<IDevice>(device);
    MainMenuManager& m = LoadSettled(s, false);
    m.OpenURLfromUI("https://smokeline.example.org/");
    m.OpenURLfromUI("http://example.org/page");
    m.OpenURLfromUI("file:///etc/passwd");
    m.OpenURLfromUI("javascript:alert(1)");
    // Comparing the whole list checks the order too, and shows that the file: and javascript:
    // addresses left no entry.
    EXPECT_EQ(device->openedUrls,
              (std::vector<std::string>{"https://smokeline.example.org/", "http://example.org/page"}));
}

TEST(MainMenuFlow, TheCameraOfTheLastDriveIsRemoved) {
    MenuTestScene s;
    GameObject* chase = s.engine.CreateObject("ChaseCamera");
    chase->AddComponent<Camera>();
    // Marked this way, the camera outlasts a scene change, so its disappearance must be the menu's
    // doing.
    s.engine.DontDestroyOnLoad(chase);
    GameObject* music = s.engine.CreateObject("MusicPlayer");
    s.engine.DontDestroyOnLoad(music);
    // These references turn null when their object is destroyed. The plain pointers would dangle
    // and could not be tested after loading.
    Ref<GameObject> chaseRef(chase), musicRef(music);
    LoadSettled(s, false);
    EXPECT_FALSE(chaseRef) << "the drive's camera does not survive into the menu";
    EXPECT_TRUE(musicRef) << "other kept objects stay";
}

TEST(MainMenuFlow, TheManagerIsReachableWhileItLives) {
    // The scene sits on the heap so that it can be destroyed in the middle of the test. After the
    // reset m refers to a dead object and must not be used.
    auto s = std::make_unique<MenuTestScene>();
    MainMenuManager& m = LoadSettled(*s, false);
    EXPECT_EQ(MainMenuManager::Instance, &m);
    s.reset();
    EXPECT_EQ(MainMenuManager::Instance, nullptr);
}

}  // namespace
}  // namespace smk
