/*
 * Assembles the menu scene in code: the car stand and its surroundings, the camera with its poses,
 * the UI panels and the links between them. BuildMenu makes the manager object first, then passes
 * a Builder through the camera, world and panel steps in that order, because the car shop is
 * handed the camera and stand that the earlier steps stored in it. What the manager has to show,
 * hide or update later is kept in its fields. Translated labels are queued in Localization with a
 * phrase number, and the button callbacks hold a Ref to their target and do nothing once it is
 * gone.
 */
#include "content/MenuScene.h"

#include <array>
#include <functional>
#include <string>

#include "content/CarShopPanel.h"
#include "content/LiveryPanel.h"
#include "content/MysteryBoxPanel.h"
#include "content/WeatherContent.h"

#include "camera/CarViewOrbit.h"
#include "camera/CarViewOrbitMobileDrag.h"
#include "camera/MenuCameraPositions.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionMenu.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuCarStand.h"
#include "menu/MenuSounds.h"
#include "menu/MenuWidgets.h"
#include "settings/GameSettings.h"
#include "hud/SaveNotice.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"

namespace smk {

namespace {
namespace W = MenuWidgets;
using Spot = W::Spot;
using States = MenuCameraPositions::States;

namespace Line = MenuPhrases;

constexpr const char* kContributors = "The Smokeline contributors";
constexpr const char* kLibraries =
    "Bullet Physics, SDL2, OpenGL, OpenAL Soft, SQLite, libsodium, libcurl, ENet, stb, nlohmann-json, "
    "cpp-httplib, DejaVu fonts, GoogleTest";
// Backs the level-up panel: an alpha of 0.82 lets 18 percent of the scene behind it show through.
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.82f};
constexpr Color kBadge{0.85f, 0.12f, 0.12f, 1.0f};
// Alpha is 0, so whatever takes this colour starts invisible and has to be given some alpha before
// it can be seen.
constexpr Color kGlowColour{1.0f, 0.85f, 0.45f, 0.0f};
constexpr Color kGround{0.16f, 0.17f, 0.19f, 1.0f};
constexpr Color kStand{0.3f, 0.31f, 0.34f, 1.0f};
// The car shop eases the camera to each car's field of view (about 30 degrees); the poses were
// framed for 40, so they stand this much farther from what they look at.
constexpr float kCameraFov = 30.0f;
// Keeping the framing when the field of view shrinks from 40 to 30 degrees takes tan(20) / tan(15)
// = 0.364 / 0.268, about 1.36 times the distance. Change this together with kCameraFov.
constexpr float kPoseDistanceScale = 1.35f;
constexpr float kBoxSize = 0.9f;
constexpr const char* kGarageModel = "Models/World/Garage";
constexpr float kPanelButtonWidth = 340.0f;
constexpr float kButtonHeight = 72.0f;
// A panel's way back sits bottom left, its own action bottom right.
constexpr Spot kBackSpot{W::kBottomLeft, {40, 40}, {kPanelButtonWidth, kButtonHeight}};
constexpr Spot kActionSpot{W::kBottomRight, {-40, 40}, {kPanelButtonWidth, kButtonHeight}};

// Camera poses around the stand, one per menu state, in the order of MenuCameraPositions::States.
struct PoseAim {
    const char* name;
    Vector3 position;
    Vector3 lookAt;
};
// Aim point of the poses that look at the car, and also where the orbit camera's pivot is put, so
// gliding and orbiting agree on the car's middle.
constexpr Vector3 kCarCentre{0.0f, 0.6f, 0.0f};
// The height is half of kBoxSize (0.9 / 2 = 0.45), which puts the bottom of the box at height 0. A
// different box size needs a different height here.
constexpr Vector3 kBoxPlace{3.4f, 0.45f, 2.4f};
// Rows are matched to states by index alone, so a state added or moved in the enum needs the same
// change here. Too few rows would still compile and leave null names at the end. Positions are
// written for a 40 degree view; BuildCamera moves them outwards.
constexpr std::array<PoseAim, MenuCameraPositions::kStateCount> kPoses{{
    {"CameraPosition_MainMenu", {3.9f, 1.7f, 6.4f}, {-0.8f, 0.6f, 0.0f}},
    {"CameraPosition_LevelSelection", {0.0f, 6.5f, 10.5f}, kCarCentre},
    {"CameraPosition_DriverSelection", {-2.6f, 1.3f, 3.4f}, {-0.4f, 0.9f, 0.0f}},
    {"CameraPosition_CarSelection", {-3.3f, 1.45f, 6.0f}, kCarCentre},
    {"CameraPosition_Credits", {-6.0f, 2.6f, -4.2f}, kCarCentre},
    {"CameraPosition_Customization", {5.2f, 2.4f, 4.4f}, kCarCentre},
    {"CameraPosition_Review", {2.2f, 2.6f, 5.2f}, kCarCentre},
    {"CameraPosition_MisteryBox", {5.6f, 1.4f, 5.8f}, kBoxPlace},
    {"CameraPosition_Leaderboard", {-1.5f, 3.8f, 8.0f}, kCarCentre},
}};

// What the build steps share. The first four members are set when it is created, while stand and
// camera stay null until BuildWorld and BuildCamera fill them, so code that reads those two has to
// run afterwards. It owns none of what it points to and lives just for the build.
struct Builder {
    Engine& e;
    MainMenuManager* menu;
    Localization* words;
    CarViewOrbit* orbit;
    MenuCarStand* stand = nullptr;
    Camera* camera = nullptr;

    // Queues the label with its phrase number in Localization instead of writing words into it,
    // which is why the callers create such labels with empty text. Returns the same label so that
    // the call can wrap its creation.
    Text* Say(Text* t, int line) {
        words->words.push_back({t, line});
        return t;
    }
    // Wraps a manager method for a button. The closure outlives this Builder, so it captures a Ref
    // made from the manager and not the Builder itself; a click after the manager is gone finds
    // null and does nothing.
    std::function<void()> Call(void (MainMenuManager::*fn)()) {
        return [m = Ref<MainMenuManager>(menu), fn] {
            if (MainMenuManager* p = m.Get()) (p->*fn)();
        };
    }
    // The same guard for callbacks that need arguments, such as SetPlayMode(1). A lambda lands
    // here, while a plain member pointer matches the other overload exactly and goes there.
    std::function<void()> Call(std::function<void(MainMenuManager&)> fn) {
        return [m = Ref<MainMenuManager>(menu), fn = std::move(fn)] {
            if (MainMenuManager* p = m.Get()) fn(*p);
        };
    }
    // A button with a translated caption: it is made with empty text, then its own label is queued
    // through Say.
    Button* LocalButton(GameObject* parent, const std::string& name, int line, const Spot& spot,
                        std::function<void()> onClick) {
        Button* b = W::MakeButton(e, parent, name, {}, spot, std::move(onClick));
        Say(W::LabelOf(*b), line);
        return b;
    }
    // A panel whose own screen comes later: its title, what it is for, "coming soon" and a way back.
    GameObject* Placeholder(GameObject* canvas, const std::string& name, int title, int hint, bool dim) {
        // With dim false the background is clear, so the 3D scene stays fully visible behind the
        // texts; the driver panel uses that.
        GameObject* p = W::Panel(e, canvas, name, dim ? W::kPanelTint : Color::clear);
        Say(W::Label(e, p, name + "Title", {}, {W::kTop, {0, -90}, {1200, 90}}, W::kTitleSize), title);
        Say(W::Label(e, p, name + "Hint", {}, {W::kTop, {0, -180}, {1200, 60}}), hint);
        Say(W::Label(e, p, name + "ComingSoon", {}, {W::kCentre, {0, -260}, {800, 60}}), Line::ComingSoon);
        LocalButton(p, name + "BackButton", Line::Back, kBackSpot, Call(&MainMenuManager::OpenMainPanel));
        return p;
    }
};

// ---- the 3D scene ----

void AddMesh(Engine& e, GameObject* g, Mesh mesh, const Color& color) {
    g->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(StandardShaders::Of(e).Lit(color, g->name()));
}

// Makes an effect object that stays silent until somebody plays it, since playOnAwake is off. The
// height and place are relative to the parent, or to the world when the parent is null.
ParticleSystem* Effect(Engine& e, GameObject* parent, const std::string& name, const Vector3& at, bool loop) {
    GameObject* g = e.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    g->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // upwards
    auto* fx = g->AddComponent<ParticleSystem>();
    fx->main.playOnAwake = false;
    fx->main.loop = loop;
    return fx;
}

// Creates the pose objects, then the camera. Positions is filled in the order of kPoses, and that
// order is what lets States values index it. The returned camera object becomes the orbit's
// cameraPivot.
GameObject* BuildCamera(Builder& b, MenuCameraPositions* poses) {
    Engine& e = b.e;
    GameObject* root = e.CreateObject("CameraPositions");
    for (const PoseAim& p : kPoses) {
        GameObject* pose = e.CreateObject(p.name, root);
        // Moves the camera straight away from its target, so the viewing direction stays as
        // written and just the distance grows. For the main menu the offset (4.7, 1.1, 6.4)
        // becomes (6.35, 1.49, 8.64), which puts the camera at about (5.55, 2.09, 8.64).
        const Vector3 at = p.lookAt + (p.position - p.lookAt) * kPoseDistanceScale;
        pose->transform().SetPositionAndRotation(at, Quaternion::LookRotation(p.lookAt - at));
        poses->Positions.emplace_back(pose);
    }
    GameObject* cam = e.CreateObject("MenuCamera");
    cam->SetTag(Camera::kMainCameraTag);
    b.camera = cam->AddComponent<Camera>();
    b.camera->fieldOfView = kCameraFov;
    cam->AddComponent<AudioListener>();
    // Starts the camera already in the main menu's pose, so there is no glide from the origin when
    // the scene opens. The loop above must have filled Positions by now.
    cam->transform().SetPositionAndRotation(poses->Positions[States::MainMenu]->transform().position(),
                                            poses->Positions[States::MainMenu]->transform().rotation());
    poses->MainCamera = cam;
    return cam;
}

// Needs the manager and the orbit, and leaves the stand in the Builder for the car shop. It has to
// run before the panels are built.
void BuildWorld(Builder& b) {
    Engine& e = b.e;
    GameObject* sun = e.CreateObject("Sun");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>()->type = LightType::Directional;
    // The showroom: the authored garage round the turntable, else a plain floor.
    if (auto garage = Resources::Of(e).LoadModel(kGarageModel)) {
        ModelLibrary::Of(e).Instantiate(garage);
    } else {
        AddMesh(e, e.CreateObject("Ground"), ProceduralMesh::Plane(60.0f, 60.0f), kGround);
    }

    GameObject* stand = e.CreateObject("CarStand");
    GameObject* platform = e.CreateObject("CarStandPlatform", stand);
    // Raised by half of the disc's 0.2 height, so the disc reaches from 0 to 0.2, and 0.2 is where
    // InstancePosition places the car.
    platform->transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    // The garage model brings its own turntable, so the plain disc is drawn just when that model
    // cannot be loaded. The platform object itself exists either way.
    if (!Resources::Of(e).LoadModel(kGarageModel)) AddMesh(e, platform, ProceduralMesh::Cylinder(3.2f, 0.2f, 48), kStand);
    GameObject* place = e.CreateObject("InstancePosition", stand);
    place->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    b.stand = stand->AddComponent<MenuCarStand>();
    b.stand->InstancePosition = place;
    // The car shop decides which car stands here.
    b.stand->showOnStart = false;
    GameObject* pivot = e.CreateObject("orbitCameraPivot");
    pivot->transform().SetPosition(kCarCentre);
    b.orbit->orbitCameraPivot = pivot;

    MysteryBoxPanel::BuildStand(e, *b.menu, kBoxPlace, kBoxSize);
    // A one-shot effect above the car, at height 2.2; the manager gets the pointer because nothing
    // here plays it.
    b.menu->newLevelParticles = Effect(e, nullptr, "newLevelParticles", {0.0f, 2.2f, 0.0f}, false);
}

// ---- the panels ----

void BuildPlayModes(Builder& b, GameObject* panel) {
    MainMenuManager& m = *b.menu;
    // The two mode buttons are 320 wide and 20 apart, which makes 660 together, the width of the
    // Start button below them. Change the three spots as a set.
    const Spot single{W::kBottomRight, {-400, 150}, {320, 80}};
    const Spot multi{W::kBottomRight, {-60, 150}, {320, 80}};
    Button* s = b.LocalButton(panel, "SinglePlayerButton", Line::SinglePlayer, single,
                              b.Call([](MainMenuManager& p) { p.SetPlayMode(0); }));
    Button* mp = b.LocalButton(panel, "MultiplayerButton", Line::Multiplayer, multi,
                               b.Call([](MainMenuManager& p) { p.SetPlayMode(1); }));
    Text* label = W::LabelOf(*mp);
    label->gameObject().SetName("multiplayerButtonLable");
    m.multiplayerButtonLable = label;
    // Hangs 12 below the button's bottom edge and is as wide as the button. It is a child of the
    // button, so it moves along with it.
    const Spot underline{W::kBottom, {0, -12}, {320, 8}};
    // The index is the play mode: entry 0 belongs to the button that calls SetPlayMode(0), entry 1
    // to the one that calls SetPlayMode(1).
    m.playModeButtonsHighlights[0] =
        &W::Box(b.e, &s->gameObject(), "playModeButtonsHighlights[0]", underline, W::kAccent)->gameObject();
    m.playModeButtonsHighlights[1] =
        &W::Box(b.e, &mp->gameObject(), "playModeButtonsHighlights[1]", underline, W::kAccent)->gameObject();
    // Mode 0 looks selected from the start: its underline stays on, while the other underline and
    // the online label further down are switched off.
    m.playModeButtonsHighlights[1]->SetActive(false);
    Image* warn =
        W::Box(b.e, &mp->gameObject(), "multiplayerButtonWarningIcon", {W::kTopRight, {14, 14}, {40, 40}}, kBadge);
    W::Label(b.e, &warn->gameObject(), "multiplayerButtonWarningIconMark", "!", {W::kCentre, {}, {40, 40}});
    m.multiplayerButtonWarningIcon = &warn->gameObject();
    Text* online = b.Say(W::Label(b.e, panel, "multiplayerModeVisualElements", {},
                                  {W::kBottomRight, {-60, 240}, {660, 40}}, W::kSmallSize, TextAnchor::MiddleRight),
                         Line::Multiplayer);
    online->color = W::kAccent;
    m.multiplayerModeVisualElements = &online->gameObject();
    m.multiplayerModeVisualElements->SetActive(false);
    b.LocalButton(panel, "StartButton", Line::Start, {W::kBottomRight, {-60, 40}, {660, 90}},
                  b.Call(&MainMenuManager::StartLobby));
}

// Builds the upper strip of the main panel: name, level and progress on the left, coins and the
// mystery box button on the right. Values that change are stored in the manager; their fixed
// captions go through Say.
void BuildProfile(Builder& b, GameObject* panel) {
    MainMenuManager& m = *b.menu;
    Engine& e = b.e;
    InputField* name = W::Field(e, panel, "playerNameField", {W::kTopLeft, {40, -40}, {480, 70}}, {});
    // The cast is unchecked and relies on W::Field making its placeholder a Text.
    b.Say(static_cast<Text*>(name->placeholder.Get()), Line::PlayerName);
    // Saving hangs on the end of editing, not on each keystroke. The Ref keeps the subscription
    // harmless if the field reports after the manager is gone.
    name->onEndEdit.Subscribe([mm = Ref<MainMenuManager>(&m)](const std::string& t) {
        if (MainMenuManager* p = mm.Get()) p->SavePlayerName(t);
    });
    m.playerNameField = name;
    const auto left = TextAnchor::MiddleLeft;
    b.Say(W::Label(e, panel, "LevelLabel", {}, {W::kTopLeft, {40, -130}, {160, 50}}, W::kBodySize, left), Line::Level);
    m.playerLevelText =
        W::Label(e, panel, "playerLevelText", "1", {W::kTopLeft, {200, -130}, {200, 50}}, W::kBodySize, left);
    m.playerLevelFill = W::FillBar(e, panel, "playerLevelFill", {W::kTopLeft, {40, -196}, {480, 24}}, W::kAccent);
    m.PlayerCoinsText = W::Label(e, panel, "PlayerCoinsText", {}, {W::kTopRight, {-40, -40}, {520, 70}}, W::kTitleSize,
                                 TextAnchor::MiddleRight);
    b.Say(W::Label(e, panel, "CoinsLabel", {}, {W::kTopRight, {-40, -112}, {520, 40}}, W::kSmallSize,
                   TextAnchor::MiddleRight),
          Line::Coins);
    // The question mark is a fallback: MysteryBoxPanel::BuildPanel later puts a picture on this
    // button and hides the mark if the texture loads. It finds the button through
    // MisteryBoxMainIcon, so this must be built first.
    Button* box = W::MakeButton(e, panel, "MisteryBoxMainIcon", "?", {W::kTopRight, {-40, -215}, {120, 120}},
                                b.Call(&MainMenuManager::OpenMisteryBoxPanel));
    W::LabelOf(*box)->color = Color::black;
    m.MisteryBoxMainIcon = box->gameObject().GetComponent<Image>();
    Image* badge = W::Box(e, &box->gameObject(), "MisteryBoxCountUI", {W::kTopRight, {18, 18}, {64, 48}}, kBadge);
    m.MisteryBoxCountUI = &badge->gameObject();
    m.MisteryBoxAmounttext =
        W::Label(e, &badge->gameObject(), "MisteryBoxAmounttext", "0", {W::kCentre, {}, {64, 48}}, W::kSmallSize);
}

// The one menu panel that BuildPanels leaves active, so it is what the player sees first.
void BuildMainPanel(Builder& b, GameObject* canvas) {
    GameObject* panel = W::Panel(b.e, canvas, "MainPanel");
    b.menu->MainPanel = panel;
    BuildProfile(b, panel);
    BuildPlayModes(b, panel);
    struct Nav {
        const char* name;
        int line;
        void (MainMenuManager::*open)();
    };
    // Top to bottom order on screen follows this table. A new entry needs the array size raised as
    // well, and the column below has to have room for it.
    const std::array<Nav, 7> nav{{{"CarsButton", Line::Cars, &MainMenuManager::OpenCarSelection},
                                  {"DriversButton", Line::Drivers, &MainMenuManager::OpenDriverSelection},
                                  {"CustomizeButton", Line::Customize, &MainMenuManager::OpenCarCustomization},
                                  {"FreeRoamButton", Line::FreeRoam, &MainMenuManager::OpenLevelSelection},
                                  {"LeaderboardButton", Line::Leaderboard, &MainMenuManager::OpenLeaderboard},
                                  {"CreditsButton", Line::Credits, &MainMenuManager::OpenCredits},
                                  {"QuitButton", Line::Quit, &MainMenuManager::Quit}}};
    // Offsets from the middle of the left edge. Buttons are 72 high, so a step of 88 leaves gaps
    // of 16; the first sits at 250 and the seventh at 250 - 6 * 88 = -278.
    constexpr float kTop = 250.0f, kStep = 88.0f;
    for (size_t i = 0; i < nav.size(); ++i)
        b.LocalButton(panel, nav[i].name, nav[i].line,
                      {{0.0f, 0.5f}, {40, kTop - kStep * static_cast<float>(i)}, {kPanelButtonWidth, kButtonHeight}},
                      b.Call(nav[i].open));
}

// A glow that starts hidden twice over, with zero alpha and zero fill, so both must be raised
// before it shows. It ignores the pointer so that it cannot take clicks from what lies below it.
Image* Glow(Engine& e, GameObject* parent, const std::string& name, const Spot& spot) {
    Image* glow = W::Box(e, parent, name, spot, kGlowColour);
    glow->type = ImageType::Filled;
    glow->raycastTarget = false;
    glow->SetFillAmount(0.0f);
    return glow;
}

// Lays out the level-up display without any values: the level, the bar and the two reward lines
// stay empty here and are reached through the manager's fields.
void BuildLevelUpPanel(Builder& b, GameObject* canvas) {
    MainMenuManager& m = *b.menu;
    Engine& e = b.e;
    GameObject* p = W::Panel(e, canvas, "IncreasedLevelAnimationPanel", kDim);
    m.IncreasedLevelAnimationPanel = p;
    b.Say(W::Label(e, p, "LevelUpTitle", {}, {W::kTop, {0, -120}, {1000, 100}}, 72), Line::LevelUp);
    m.playerLevelHaloGlow = W::Box(e, p, "playerLevelHaloGlow", {W::kCentre, {0, 110}, {360, 360}}, kGlowColour);
    m.playerLevelTextAnimationPanel =
        W::Label(e, p, "playerLevelTextAnimationPanel", {}, {W::kCentre, {0, 110}, {360, 200}}, 120);
    const Spot bar{W::kCentre, {0, -110}, {800, 36}};
    m.playerLevelFillAnimationPanel = W::FillBar(e, p, "playerLevelFillAnimationPanel", bar, W::kAccent);
    // Shares the bar's spot and is created after it, so it lies exactly over the bar and can
    // follow the same fill amount.
    m.playerLevelFillAnimationPanelGlow = Glow(e, p, "playerLevelFillAnimationPanelGlow", bar);
    b.Say(W::Label(e, p, "RewardsLabel", {}, {W::kCentre, {0, -200}, {800, 50}}), Line::Rewards);
    m.playerLevelRewardAText = W::Label(e, p, "playerLevelRewardAText", {}, {W::kCentre, {0, -260}, {900, 50}});
    m.playerLevelRewardBText = W::Label(e, p, "playerLevelRewardBText", {}, {W::kCentre, {0, -320}, {900, 50}});
    b.LocalButton(p, "SkipLevelAnimationButton", Line::Skip, {W::kBottom, {0, 60}, {360, 80}},
                  b.Call(&MainMenuManager::SkipLevelAnimation));
}

// Headings and closing lines are translated, but the contributor and library names are written
// directly because they read the same in every language.
void BuildCredits(Builder& b, GameObject* canvas) {
    Engine& e = b.e;
    GameObject* p = W::Panel(e, canvas, "CreditsPanel", W::kPanelTint);
    b.menu->CreditsPanel = p;
    b.Say(W::Label(e, p, "CreditsTitle", {}, {W::kTop, {0, -90}, {1200, 90}}, W::kTitleSize), Line::Credits);
    b.Say(W::Label(e, p, "CreditsProgrammingHeading", {}, {W::kTop, {0, -220}, {1200, 50}}), Line::Programming);
    W::Label(e, p, "CreditsProgramming", kContributors, {W::kTop, {0, -280}, {1400, 50}});
    b.Say(W::Label(e, p, "CreditsLibrariesHeading", {}, {W::kTop, {0, -380}, {1200, 50}}), Line::Libraries);
    W::Label(e, p, "CreditsLibraries", kLibraries, {W::kTop, {0, -460}, {1500, 100}}, W::kSmallSize);
    b.Say(W::Label(e, p, "CreditsOpenSource", {}, {W::kTop, {0, -580}, {1400, 50}}), Line::MadeWithOpenSource);
    b.Say(W::Label(e, p, "CreditsThanks", {}, {W::kTop, {0, -660}, {1400, 50}}), Line::ThanksForPlaying);
    // The address is read once, while the panel is built, and copied into the callback. A setting
    // changed later takes effect when the scene is built again.
    const std::string page = GameSettings::Of(e).GetString(GameSettings::kProjectPageUrl);
    b.LocalButton(p, "ProjectPageButton", Line::ProjectPage, kActionSpot,
                  b.Call([page](MainMenuManager& m) { m.OpenURLfromUI(page); }));
    b.LocalButton(p, "CreditsPanelBackButton", Line::Back, kBackSpot, b.Call(&MainMenuManager::OpenMainPanel));
}

// Builds two layers under one panel: the car shop and the view for turning the car. The orbit gets
// both objects and a CanvasGroup for each, which lets it fade between them. The stand and camera
// in the Builder must be set by now, since the shop receives them.
void BuildCarSelection(Builder& b, GameObject* canvas) {
    Engine& e = b.e;
    CarViewOrbit& o = *b.orbit;
    GameObject* p = W::Panel(e, canvas, "CarSelectionPanel");
    b.menu->CarSelectionPanel = p;
    CarSelectionMenu* shop = BuildCarShop({e, b.menu, b.words, b.orbit, b.stand, b.camera}, p);
    GameObject* select = shop->CarSelectionMenuUI.Get();
    o.carSelectionMenu = select;
    o.group = select->AddComponent<CanvasGroup>();
    Ref<CarViewOrbit> orbit(&o);
    GameObject* around = W::Panel(e, p, "carOrbitMenu");
    o.carOrbitMenu = around;
    o.orbitGroup = around->AddComponent<CanvasGroup>();
    // Starts transparent, and the whole layer is also switched off at the end of this method, so
    // the shop is what shows first.
    o.orbitGroup->alpha = 0.0f;
    // Created before the hint and the back button, so those lie above it and the button still gets
    // its clicks instead of the drag surface.
    GameObject* surface = W::Panel(e, around, "CarViewOrbitMobileDrag", Color::clear);
    // Invisible, yet it gives the surface a graphic that the pointer can hit; without one there
    // would be nothing to start a drag on.
    surface->AddComponent<Image>()->color = Color::clear;
    surface->AddComponent<CarViewOrbitMobileDrag>()->orbit = &o;
    b.Say(W::Label(e, around, "carOrbitMenuHint", {}, {W::kTop, {0, -90}, {1200, 60}}), Line::SwipeToTurn);
    b.LocalButton(around, "BackToCarMenuButton", Line::Back, kBackSpot, [orbit] {
        if (CarViewOrbit* v = orbit.Get()) v->BackToCarMenu();
    });
    around->SetActive(false);
}

// Leaving this panel leads to the car selection and not to the main panel, unlike the back buttons
// of the credits and the placeholders.
void BuildReview(Builder& b, GameObject* canvas) {
    Engine& e = b.e;
    GameObject* p = W::Panel(e, canvas, "ReviewPanel", W::kPanelTint);
    b.menu->ReviewPanel = p;
    b.Say(W::Label(e, p, "ReviewPanelTitle", {}, {W::kTop, {0, -90}, {1200, 90}}, W::kTitleSize), Line::EnjoyingGame);
    // The order fixes the indexes in reviewPanels: 0 asks for a rating, 1 to follow, 2 to share.
    // The three sub-panels use the same spots and so lie on top of one another.
    const std::array<int, 3> requests{Line::RateGame, Line::FollowUs, Line::Share};
    for (size_t i = 0; i < requests.size(); ++i) {
        const std::string name = "reviewPanels[" + std::to_string(i) + "]";
        GameObject* sub = W::Panel(e, p, name);
        b.Say(W::Label(e, sub, name + "Request", {}, {W::kCentre, {0, 60}, {1200, 70}}, W::kTitleSize), requests[i]);
        b.Say(W::Label(e, sub, name + "Reward", {}, {W::kCentre, {0, -30}, {1200, 50}}), Line::GetBoxes);
        b.Say(W::Label(e, sub, name + "ComingSoon", {}, {W::kCentre, {0, -110}, {800, 50}}, W::kSmallSize),
              Line::ComingSoon);
        b.menu->reviewPanels.emplace_back(sub);
    }
    b.LocalButton(p, "ReviewPanelBackButton", Line::NoThanks, kBackSpot, b.Call(&MainMenuManager::OpenCarSelection));
}

// The order matters twice over: later children of the canvas cover earlier ones, and some steps
// use what earlier steps have made. Panels are built visible and hidden together afterwards.
void BuildPanels(Builder& b, GameObject* canvas) {
    MainMenuManager& m = *b.menu;
    BuildMainPanel(b, canvas);
    m.LevelSelectionPanel = b.Placeholder(canvas, "LevelSelectionPanel", Line::FreeRoam, Line::ChooseWhere, true);
    m.DriverSelectionPanel = b.Placeholder(canvas, "DriverSelectionPanel", Line::Drivers, Line::ChooseDriver, false);
    BuildCarSelection(b, canvas);
    // Takes the CarSelectionMenu from the manager's own object, so BuildCarSelection has to come
    // first.
    m.CarCustomizationPanel =
        BuildLiveryPanel({b.e, b.menu, b.words, m.gameObject().GetComponent<CarSelectionMenu>()}, canvas);
    BuildCredits(b, canvas);
    MysteryBoxPanel::BuildPanel(b.e, m, *b.words, canvas);
    BuildReview(b, canvas);
    m.LeaderboardPanel = b.Placeholder(canvas, "LeaderboardPanel", Line::Leaderboard, Line::OnlineRanking, true);
    BuildLevelUpPanel(b, canvas);
    // Hides everything but the main panel. The pointers are used without a null check, so each
    // panel named here must have been built and stored in the manager above. A new panel belongs
    // in this list too, or it would start out on top of the main one.
    for (GameObject* hidden : {m.LevelSelectionPanel.Get(), m.DriverSelectionPanel.Get(), m.CarSelectionPanel.Get(),
                               m.CarCustomizationPanel.Get(), m.CreditsPanel.Get(), m.MisteryBoxPanel.Get(),
                               m.ReviewPanel.Get(), m.LeaderboardPanel.Get(), m.IncreasedLevelAnimationPanel.Get()})
        hidden->SetActive(false);
    // Sits directly on the canvas and not in a panel, so it can be shown whichever panel is open.
    Text* loading = b.Say(W::Label(b.e, canvas, "LoadingIcon", {}, {W::kBottom, {0, 60}, {600, 60}}), Line::Loading);
    m.LoadingIcon = &loading->gameObject();
    m.LoadingIcon->SetActive(false);
    SaveNotice::Build(b.e, canvas);
    // Last under the canvas, so it covers everything while it is shown.
    m.Fade = W::Box(b.e, canvas, "Fade", {}, Color::black);
    // The empty spot gives the image no useful size; stretching makes it fill the canvas whatever
    // the window's shape.
    RectTransform::Of(m.Fade->gameObject()).Stretch();
}

// Creates the manager's object and its components, then runs the build steps. Everything the steps
// read from the Builder must be ready before they are called.
void BuildMenu(Engine& e) {
    GameObject* host = e.CreateObject("MainMenuManager");
    // The language is chosen before the manager's first texts are written.
    auto* words = host->AddComponent<Localization>();
    auto* menu = host->AddComponent<MainMenuManager>();
    auto* poses = host->AddComponent<MenuCameraPositions>();
    GameObject* sound = e.CreateObject("Source", host);
    auto* source = sound->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // The manager and the camera poses play through this one source; each has its own set of
    // clips.
    menu->Source = source;
    menu->Clips = MenuSounds::MenuClips();
    menu->MisteryBoxRewardLine = Line::MysteryBox;
    // If the table cannot be read, LoadContents logs the reason and the menu is still built, with
    // no contents added.
    MysteryBoxPanel::LoadContents(e, *menu);
    poses->Source = source;
    poses->Clips = MenuSounds::TransitionClips();
    menu->CameraPositions = poses;

    // Stand and camera are left null here; the next steps set them.
    Builder b{e, menu, words, e.CreateObject("CarViewOrbit")->AddComponent<CarViewOrbit>()};
    b.orbit->menuCameraPositions = poses;
    // BuildCamera fills Positions and stores the camera in the Builder, so it precedes BuildWorld
    // and BuildPanels.
    b.orbit->cameraPivot = BuildCamera(b, poses);
    BuildWorld(b);
    GameObject* canvas = e.CreateObject("MenuCanvas");
    canvas->AddComponent<Canvas>();
    BuildPanels(b, canvas);
    WeatherContent::AddRunServices(e);
}
}  // namespace

// The scope is a named local so that it lasts until BuildMenu returns. Written as an unnamed
// temporary it would end before the first object is created.
void BuildMenuScene(Engine& engine) {
    Engine::BuildScope scope(engine);
    BuildMenu(engine);
}

// Nothing is built at this point; the engine just receives BuildMenuScene to call when the scene
// is loaded.
void RegisterMenuScene(Engine& engine) {
    engine.scenes().Register(MenuScene::kName, MenuScene::kBuildIndex, BuildMenuScene);
}

}  // namespace smk
