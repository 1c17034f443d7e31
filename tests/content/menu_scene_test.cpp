// The authored menu scene "MenuTOLM": every panel and widget the menu manager drives exists under
// the name of its field, the stand shows the selected car, the labels are localized, and a new
// player can go through it with the headless runner's touches.
#include <gtest/gtest.h>

#include <sstream>

#include "menu_session.h"

#include "camera/CarViewOrbit.h"
#include "camera/MenuCameraPositions.h"
#include "core/SavedStateKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/GameData.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuCarStand.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;

using menu_session::kFrame;
using menu_session::NameOf;

// A first start: nothing saved at all, not even the player's level.
struct MenuSession : menu_session::MenuSession {
    // The language keeps its default, English. Tests that do not want a first start save a player
    // level themselves before they load the menu.
    MenuSession() : menu_session::MenuSession({.seed = 11, .playerLevel = std::nullopt}) {}
};

TEST(MenuScene, EveryFieldOfTheMenuPointsAtAnObjectNamedAfterIt) {
    MenuSession s;
    MainMenuManager& m = s.Open();
    // NameOf gives "<unset>" for an empty reference, so a field that was never wired fails with
    // its own name in the message instead of crashing the test. A new panel or widget field of the
    // manager needs a row here to be covered.
    const std::vector<std::pair<std::string, std::string>> fields{
        {"MainPanel", NameOf(m.MainPanel)},
        {"LevelSelectionPanel", NameOf(m.LevelSelectionPanel)},
        {"LoadingIcon", NameOf(m.LoadingIcon)},
        {"DriverSelectionPanel", NameOf(m.DriverSelectionPanel)},
        {"CarSelectionPanel", NameOf(m.CarSelectionPanel)},
        {"CarCustomizationPanel", NameOf(m.CarCustomizationPanel)},
        {"CreditsPanel", NameOf(m.CreditsPanel)},
        {"MisteryBoxPanel", NameOf(m.MisteryBoxPanel)},
        {"ReviewPanel", NameOf(m.ReviewPanel)},
        {"LeaderboardPanel", NameOf(m.LeaderboardPanel)},
        {"IncreasedLevelAnimationPanel", NameOf(m.IncreasedLevelAnimationPanel)},
        {"Fade", NameOf(m.Fade)},
        {"PlayerCoinsText", NameOf(m.PlayerCoinsText)},
        {"playerNameField", NameOf(m.playerNameField)},
        {"playerLevelText", NameOf(m.playerLevelText)},
        {"playerLevelFill", NameOf(m.playerLevelFill)},
        {"playerLevelFillAnimationPanel", NameOf(m.playerLevelFillAnimationPanel)},
        {"playerLevelFillAnimationPanelGlow", NameOf(m.playerLevelFillAnimationPanelGlow)},
        {"playerLevelHaloGlow", NameOf(m.playerLevelHaloGlow)},
        {"playerLevelTextAnimationPanel", NameOf(m.playerLevelTextAnimationPanel)},
        {"playerLevelRewardAText", NameOf(m.playerLevelRewardAText)},
        {"playerLevelRewardBText", NameOf(m.playerLevelRewardBText)},
        {"multiplayerButtonLable", NameOf(m.multiplayerButtonLable)},
        {"multiplayerButtonWarningIcon", NameOf(m.multiplayerButtonWarningIcon)},
        {"playModeButtonsHighlights[0]", NameOf(m.playModeButtonsHighlights[0])},
        {"playModeButtonsHighlights[1]", NameOf(m.playModeButtonsHighlights[1])},
        {"multiplayerModeVisualElements", NameOf(m.multiplayerModeVisualElements)},
        {"MisteryBoxMainIcon", NameOf(m.MisteryBoxMainIcon)},
        {"MisteryBoxCountUI", NameOf(m.MisteryBoxCountUI)},
        {"MisteryBoxAmounttext", NameOf(m.MisteryBoxAmounttext)},
        {"MisteryBoxCurrencyText", NameOf(m.MisteryBoxCurrencyText)},
        {"MisteryBoxContainer", NameOf(m.MisteryBoxContainer)},
        {"misteryBoxEffect", NameOf(m.misteryBoxEffect)},
        {"newLevelParticles", NameOf(m.newLevelParticles)},
        {"Source", NameOf(m.Source)},
    };
    // EXPECT rather than ASSERT, so one run lists all the fields that are wrong.
    for (const auto& [field, object] : fields) {
        EXPECT_EQ(object, field);
        EXPECT_EQ(s.Find(field), s.Find(object)) << field << " is the first object of that name";
    }
    // The size is asserted first because the loop's names are built from the index: the third
    // entry must be called "reviewPanels[2]".
    ASSERT_EQ(m.reviewPanels.size(), 3u);
    for (size_t i = 0; i < m.reviewPanels.size(); ++i)
        EXPECT_EQ(NameOf(m.reviewPanels[i]), "reviewPanels[" + std::to_string(i) + "]");
    EXPECT_EQ(m.Clips.size(), static_cast<size_t>(MainMenuManager::kClipCount));
    ASSERT_TRUE(m.CameraPositions);
    // The positions are looked up by camera state, as the glide test does with Credits, so the
    // list needs exactly one entry per state.
    EXPECT_EQ(m.CameraPositions->Positions.size(), static_cast<size_t>(MenuCameraPositions::kStateCount));
    auto* orbit = s.engine.FindObjectOfType<CarViewOrbit>(true);
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(NameOf(orbit->carSelectionMenu), "carSelectionMenu");
    EXPECT_EQ(NameOf(orbit->carOrbitMenu), "carOrbitMenu");
    EXPECT_EQ(NameOf(orbit->orbitCameraPivot), "orbitCameraPivot");
    // The one reference in this test whose object is not named after its field: the pivot is the
    // menu camera itself.
    EXPECT_EQ(NameOf(orbit->cameraPivot), "MenuCamera");
}

TEST(MenuScene, TheStandShowsTheSelectedCar) {
    MenuSession s;
    s.Open();
    auto* stand = s.engine.FindObjectOfType<MenuCarStand>();
    ASSERT_NE(stand, nullptr);
    ASSERT_NE(stand->car(), nullptr);
    // Every catalogue car has its menu model, so the real one stands there, not the stand-in.
    EXPECT_FALSE(stand->showsStandIn());
    // The car hangs under the scene's InstancePosition object, so moving that object moves the
    // car.
    EXPECT_EQ(stand->car()->parent(), s.Find("InstancePosition"));
    EXPECT_FALSE(stand->car()->GetComponentsInChildren<MeshRenderer>().empty());
    auto data = Resources::Of(s.engine).LoadData<GameData>(GameData::kResourcePath);
    ASSERT_TRUE(data && !data->CarList.empty());
    // With no car saved, the selection falls back to the first car of the catalogue.
    EXPECT_EQ(MenuCarStand::SelectedCarName(s.engine), data->CarList.front().CarName);

    // Once the vehicle package provides the menu model of the selected car, it stands there.
    MenuSession withModel;
    // The last car of the catalogue is chosen so that the result depends on the saved name and not
    // on the fallback to the first car.
    const std::string chosen = data->CarList.back().CarName;
    withModel.store->SetString(Keys::kCarName, chosen);
    // The template's key is the menu vehicles folder followed by the car's name. Both it and the
    // saved choice are put in place before the scene is opened, since the stand fills itself while
    // the scene starts. The object's name, "MenuModel", is what tells the template's car from any
    // other.
    Resources::Of(withModel.engine).RegisterTemplate(MenuCarStand::kMenuVehiclesFolder + chosen,
                                                     [](Engine& e, GameObject* parent) {
                                                         return e.CreateObject("MenuModel", parent);
                                                     });
    withModel.Open();
    auto* modelStand = withModel.engine.FindObjectOfType<MenuCarStand>();
    EXPECT_FALSE(modelStand->showsStandIn());
    EXPECT_EQ(modelStand->car()->name(), "MenuModel");
}

TEST(MenuScene, LabelsFollowTheSystemLanguageOnTheFirstStart) {
    MenuSession s;
    // The device's language must be set before Open, because the first start reads it there and
    // saves the choice.
    s.device->language = "Italian";
    s.Open();
    // The default passed here is the "not chosen" value, so a start that saved nothing cannot pass
    // for Italian, which is stored as 1.
    EXPECT_EQ(s.store->GetInt(Keys::kLanguage, Keys::kLanguageNotChosen), 1);
    EXPECT_EQ(s.TextOf("StartButton"), "Inizia");
    EXPECT_EQ(s.TextOf("CreditsButton"), "Riconoscimenti");
    // A second session with its own engine and store, so that the Italian choice saved above
    // cannot carry over.
    MenuSession english;
    english.Open();
    EXPECT_EQ(english.TextOf("StartButton"), "Start");
}

TEST(MenuScene, TheCameraGlidesToThePoseOfTheOpenPanel) {
    MenuSession s;
    // With a level saved this is not a first start, so the new player's level-up does not get in
    // the way of the camera.
    s.store->SetInt(Keys::kPlayerLevel, 1);
    MainMenuManager& m = s.Open();
    GameObject* cam = s.Find("MenuCamera");
    const Vector3 credits = m.CameraPositions->Positions[MenuCameraPositions::Credits]->transform().position();
    m.OpenCredits();
    // Measured after the call but before any frame has run, so it is the distance at the start of
    // the glide. Half a second later the camera must be nearer yet not there, and after five more
    // seconds it must have arrived. A change to the glide's speed has to stay within these two
    // limits.
    const float before = Vector3::Distance(cam->transform().position(), credits);
    s.engine.StepSeconds(0.5, kFrame);
    const float during = Vector3::Distance(cam->transform().position(), credits);
    EXPECT_LT(during, before);
    EXPECT_GT(during, 0.01f) << "it glides rather than jumps";
    s.engine.StepSeconds(5.0, kFrame);
    EXPECT_LT(Vector3::Distance(cam->transform().position(), credits), 0.01f);
}

// A new player's first loop as far as the menu goes, through the same touches a player makes: the
// level-up, a single-player start, and the return with what a bank wrote.
TEST(MenuScene, ANewPlayerGoesThroughTheMenuToASinglePlayerDrive) {
    MenuSession s;
    // The check that no coins are saved must come before the load, as the first start writes them.
    // The eight seconds leave time for the level-up, after which there are 10,100 coins, level 1
    // and one box. The session is offline, so the multiplayer button only plays its sound, 6, and
    // the mode stays single-player. The second load uses the same store with 250 coins added,
    // 10,100 to 10,350: it must show the saved sum and the typed name and must not run the
    // level-up again.
    const int code = s.Run(R"(
        expect saved-has Coins == false
        load MenuTOLM
        step 8s
        expect get menu.panel == MainPanel
        expect text PlayerCoinsText == "10,100"
        expect get menu.coins == 10100
        expect saved-int Coins == 10100
        expect get menu.level == 1
        expect text playerLevelText == 1
        expect get menu.boxes == 1
        expect visible MisteryBoxCountUI == true
        expect text MisteryBoxAmounttext == 1
        expect saved-string PlayerName contains Drifter
        expect get menu.internet == false
        expect visible multiplayerButtonWarningIcon == true
        click CreditsButton
        expect get menu.cameraState == 4
        expect visible CreditsPanel == true
        click CreditsPanelBackButton
        expect get menu.cameraState == 0
        type playerNameField "Sunday Drifter"
        expect saved-string PlayerName == "Sunday Drifter"
        click MultiplayerButton
        expect get menu.lastSound == 6
        expect get menu.multiplayer == false
        click SinglePlayerButton
        expect get menu.lastSound == 2
        click StartButton
        expect visible LoadingIcon == true
        expect saved-bool InternetConnectionActive == false
        expect saved-int Coins == 10100
        step 4s
        expect get scene.index == 2
        # What banking a stunt chain writes (the drive itself comes with the driving scene).
        save Coins int 10350
        save PlayerLevelPoints float 2.5
        load MenuTOLM
        step 3s
        expect get menu.levelUpRunning == false
        expect get menu.coins == 10350
        expect text PlayerCoinsText == "10,350"
        expect saved-int Coins == 10350
        expect saved-string PlayerName == "Sunday Drifter"
    )");
    // Run gives 0 when the whole script held; otherwise the runner's output is printed with the
    // failure. The other script tests end the same way.
    EXPECT_EQ(code, 0) << s.out.str();
}

TEST(MenuScene, AnOnlinePlayerStartsInTheLobby) {
    MenuSession s;
    // Must be set before the scene loads: the client answers a request at once with the state it
    // has at that moment.
    s.http->online = true;
    s.store->SetInt(Keys::kPlayerLevel, 1);
    // Multiplayer is on without a touch of its button, because the connection test succeeded. That
    // is why the same StartButton now leads to scene 4, the lobby, where the offline player came
    // to scene 2. Opening the leaderboard and going back first shows that the detour does not
    // change the mode.
    const int code = s.Run(R"(
        load MenuTOLM
        step 3s
        expect get menu.internet == true
        expect get menu.multiplayer == true
        expect visible multiplayerModeVisualElements == true
        expect visible multiplayerButtonWarningIcon == false
        click LeaderboardButton
        expect get menu.panel == LeaderboardPanel
        click LeaderboardPanelBackButton
        click StartButton
        step 4s
        expect get scene.index == 4
        expect saved-bool InternetConnectionActive == true
    )");
    EXPECT_EQ(code, 0) << s.out.str();
}

TEST(MenuScene, TheOrbitViewOpensFromTheCarPanelAndClosesWithItsSound) {
    MenuSession s;
    s.store->SetInt(Keys::kPlayerLevel, 1);
    // Each 1.2 s step lets the change of view finish before its result is checked. The sound of
    // the back button is checked before the step, as it plays with the touch and not at the end of
    // the change.
    const int code = s.Run(R"(
        load MenuTOLM
        step 3s
        click CarsButton
        expect get menu.cameraState == 3
        click OrbitViewButton
        step 1.2s
        expect get menu.orbitActive == true
        expect visible BackToCarMenuButton == true
        click BackToCarMenuButton
        expect get menu.lastSound == 3
        step 1.2s
        expect get menu.orbitActive == false
        expect visible OrbitViewButton == true
    )");
    EXPECT_EQ(code, 0) << s.out.str();
}

TEST(MenuScene, QuittingFromTheMenuRemembersIt) {
    MenuSession s;
    s.store->SetInt(Keys::kPlayerLevel, 1);
    const int code = s.Run(R"(
        load MenuTOLM
        step 3s
        click QuitButton
        expect saved-string LastSceneOpened == MenuTOLM
    )");
    EXPECT_EQ(code, 0) << s.out.str();
    // Quitting only raises a request on the engine, so the session is still there to be asked
    // after the script has ended.
    EXPECT_TRUE(s.engine.quitRequested());
}

TEST(MenuScene, EveryPlaceholderPanelLeadsBack) {
    MenuSession s;
    s.store->SetInt(Keys::kPlayerLevel, 1);
    // The customization panel is recognised by its camera state, 5, and the other two by their
    // names. Only the last way back is checked against MainPanel, so a back button that fails
    // earlier shows up in a later step, if at all.
    const int code = s.Run(R"(
        load MenuTOLM
        step 3s
        click DriversButton
        expect get menu.panel == DriverSelectionPanel
        click DriverSelectionPanelBackButton
        click CustomizeButton
        expect get menu.cameraState == 5
        click CarCustomizationPanelBackButton
        click FreeRoamButton
        expect get menu.panel == LevelSelectionPanel
        click LevelSelectionPanelBackButton
        expect get menu.panel == MainPanel
    )");
    EXPECT_EQ(code, 0) << s.out.str();
}

}  // namespace
}  // namespace smk
