/*
 * Builds the whole driving scene in code and registers that one builder for both the single-player
 * and the online scene. Sky, map, camera and manager come first, then the HUD, which fills in the
 * manager's references, and last the challenges, stunts, races, traffic and weather. The order
 * matters: the later steps find the HUD's canvas by its name, and the traffic manager is looked up
 * after traffic has been added. A map that fails to load is logged, and the rest of the scene is
 * still built.
 */
#include "content/DrivingScene.h"

#include <cmath>

#include "ai/TrafficManager.h"
#include "appearance/CarPreviewSetupperInGame.h"
#include "content/BreakableContent.h"
#include "content/IconArt.h"
#include "content/HudBuilder.h"
#include "content/OnlineHud.h"
#include "content/OtherCarsWatch.h"
#include "content/RaceContent.h"
#include "content/StuntContent.h"
#include "content/TrafficScene.h"
#include "content/WeatherContent.h"
#include "content/WorldChallenges.h"
#include "content/map/MapBuilder.h"
#include "content/map/MapDressing.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/SaveNotice.h"
#include "menu/GameData.h"
#include "vehicle/CarCamera.h"

namespace smk {

namespace {
// The scene identity of the manager, the same on every machine of a room.
constexpr int kManagerViewId = 1;
constexpr float kTileWidth = 180.f;
constexpr float kTileHeight = 124.f;
constexpr float kNameHeight = 30.f;
// How far the selection mark sticks out beyond its tile on each side; the row's padding has to
// leave the same room.
constexpr float kMarkWidth = 4.f;
constexpr float kTileSpacing = 14.f;
constexpr float kRowPadding = 8.f;
// Exactly five tiles show at once: 5 * 180 + 4 * 14 + 2 * 4 = 964, which is this width less the
// padding of 8 on both sides. Changing a tile size or the spacing breaks that fit.
constexpr float kRowWidth = 980.f;
constexpr Color kTileColour{0.1f, 0.1f, 0.12f, 0.85f};
// The row itself is not drawn: the tiles stand on the picture, and drags on them scroll it.
constexpr Color kRowColour{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kSelectedColour{1.0f, 0.42f, 0.1f, 1.0f};

void Sky(Engine& e) {
    RenderSettings& rs = RenderSettings::Of(e);
    rs.fog = true;
    rs.fogColor = Color(0.72f, 0.78f, 0.86f, 1);
    rs.fogStartDistance = 150.f;
    // Short of the camera's far plane at 1200, so distant things are lost in the fog before they
    // are clipped.
    rs.fogEndDistance = 900.f;
    rs.SetAmbientLight(Color(0.42f, 0.45f, 0.52f, 1));
    GameObject* sun = e.CreateObject("Sun");
    sun->transform().SetEulerAngles({50.f, -30.f, 0.f});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color(1.f, 0.96f, 0.88f, 1);
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;
    rs.sun = light;
}

CarCamera* ChaseCamera(Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->farClipPlane = 1200.f;
    // The detail layer is culled at its own distance, set by MapDressing, instead of at the far
    // plane.
    c->layerCullDistances[MapDressing::kDetailLayer] = MapDressing::kDetailCullDistance;
    c->fieldOfView = 60.f;
    // The weather's sky; the colour shows only where a scene has none.
    c->clearFlags = CameraClearFlags::Skybox;
    c->backgroundColor = Color(0.55f, 0.68f, 0.85f, 1);
    return cam->AddComponent<CarCamera>();
}

// Makes a UI object with its RectTransform already in place, which the callers go on to position.
// A null parent, as for the canvas, leaves it at the top of the tree.
GameObject* Panel(Engine& e, const char* name, GameObject* parent) {
    GameObject* g = e.CreateObject(name, parent);
    g->AddComponent<RectTransform>();
    return g;
}

// The builder function holds both textures by shared pointer, so they live as long as the template
// does. Children are drawn in the order they are made, so the mark, the backdrop, the preview, the
// name and the badge have to be created in that order.
std::shared_ptr<Template> IconTemplate(std::shared_ptr<Texture> drift, std::shared_ptr<Texture> grip) {
    return std::make_shared<Template>("CarPreviewInGame", [drift, grip](Engine& e, GameObject* parent) {
        GameObject* tile = Panel(e, "CarIcon", parent);
        RectTransform::Of(*tile).Place({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kTileWidth, kTileHeight});
        tile->AddComponent<Image>()->color = kTileColour;
        auto* setup = tile->AddComponent<CarPreviewSetupperInGame>();
        GameObject* mark = Panel(e, "SelectedMark", tile);
        // Larger than the tile by kMarkWidth all round. The backdrop made next covers the middle,
        // so what stands out is a frame 4 units wide.
        RectTransform::Of(*mark).Stretch({-kMarkWidth, -kMarkWidth}, {kMarkWidth, kMarkWidth});
        auto* frame = mark->AddComponent<Image>();
        frame->color = kSelectedColour;
        // Every picture and text on the tile lets the pointer through, which leaves the tile's own
        // image as the one target for clicks and drags.
        frame->raycastTarget = false;
        mark->SetActive(false);
        setup->SelectedMark = mark;
        GameObject* inner = Panel(e, "Backdrop", tile);
        RectTransform::Of(*inner).Stretch();
        auto* back = inner->AddComponent<Image>();
        back->color = kTileColour;
        back->raycastTarget = false;
        GameObject* preview = Panel(e, "Preview", tile);
        // The inset at the bottom keeps the name strip free: a tile of 180 by 124 leaves 168 by 90
        // for the preview.
        RectTransform::Of(*preview).Stretch({6, kNameHeight}, {-6, -4});
        setup->Preview = preview->AddComponent<RawImage>();
        setup->Preview->raycastTarget = false;
        GameObject* label = Panel(e, "CarName", tile);
        RectTransform::Of(*label).Place({0.5f, 0}, {0.5f, 0}, {0, 2}, {kTileWidth - 12, kNameHeight});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 22;
        text->alignment = TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        setup->NameText = text;
        GameObject* badge = Panel(e, "GripIcon", tile);
        RectTransform::Of(*badge).Place({1, 1}, {1, 1}, {-6, -6}, {26, 26});
        setup->GripIcon = badge->AddComponent<Image>();
        setup->GripIcon->raycastTarget = false;
        // Slot 0 is drift and slot 1 is grip, the same order as the manager's gripIcons.
        setup->GripTypeIcons[0] = drift;
        setup->GripTypeIcons[1] = grip;
        return tile;
    });
}

// The row of the player's cars along the top of the screen: a sideways scroll view whose content
// lays the tiles out one beside the other.
GameObject* CarPickerRow(Engine& e, GameObject* canvas) {
    GameObject* row = Panel(e, "CarPicker", canvas);
    RectTransform::Of(*row).Place({0.5f, 1}, {0.5f, 1}, {0, -16}, {kRowWidth, kTileHeight + 2 * kRowPadding});
    row->AddComponent<Image>()->color = kRowColour;
    auto* scroll = row->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* view = Panel(e, "CarPickerViewport", row);
    RectTransform::Of(*view).Stretch({kRowPadding, 0}, {-kRowPadding, 0});
    view->AddComponent<RectMask>();
    GameObject* content = Panel(e, "CarPreviewIconContainer", view);
    RectTransform::Of(*content).Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {0, kTileHeight + 2 * kRowPadding});
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = kTileSpacing;
    // The side padding equals the mark's width, so the viewport's mask does not cut the frame of
    // the first or last tile.
    layout->padding = {kMarkWidth, kMarkWidth, kRowPadding, kRowPadding};
    scroll->viewport = &RectTransform::Of(*view);
    scroll->content = &RectTransform::Of(*content);
    // The content is returned rather than the row, because the tiles have to be children of the
    // object with the layout group.
    return content;
}

// Builds the canvas from back to front and hands the manager the parts it drives: the tile
// container, the tile template, the grip icon and the fade.
void Hud(Engine& e, GameplaySceneManager& m, const MapData& map) {
    GameObject* canvas = Panel(e, "DriveCanvas", nullptr);
    RectTransform::Of(*canvas).Stretch();
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    m.CarPreviewIconContainer = CarPickerRow(e, canvas);
    m.gripIcons[0] = icon_art::Badge("DriftIcon", icon_art::Glyph::Drift, Color(1.f, 0.45f, 0.1f, 1));
    m.gripIcons[1] = icon_art::Badge("GripIcon", icon_art::Glyph::Grip, Color(0.2f, 0.75f, 1.f, 1));
    // The template copies the two badge pointers here, so both have to be painted before this
    // line.
    m.OriginalCarPreviewUI = IconTemplate(m.gripIcons[0], m.gripIcons[1]);
    GameObject* grip = Panel(e, "gripIcon", canvas);
    RectTransform::Of(*grip).Place({0, 1}, {0, 1}, {30, -30}, {64, 64});
    m.gripIcon = grip->AddComponent<Image>();
    // Called only now that the image and both pictures it can show are set.
    m.UpdateGripIcon();
    // The way back to the menu (Esc and the controller's Back do the same).
    GameObject* exit = Panel(e, "ExitButton", canvas);
    RectTransform::Of(*exit).Place({1, 1}, {1, 1}, {-30, -30}, {160, 64});
    exit->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.12f, 0.7f);
    GameObject* exitText = Panel(e, "ExitText", exit);
    RectTransform::Of(*exitText).Stretch();
    auto* et = exitText->AddComponent<Text>();
    et->text = "Menu";
    et->fontSize = 30;
    et->alignment = TextAnchor::MiddleCenter;
    // The button's handler keeps this pointer, so the manager has to live as long as the button
    // can be pressed.
    GameplaySceneManager* manager = &m;
    exit->AddComponent<Button>()->onClick.Subscribe([manager] { manager->ExitToMenu(); });
    // Below the car picker's row, which it would otherwise cover.
    SaveNotice::Build(e, canvas, -(16.0f + kTileHeight + 2 * kRowPadding + 16.0f));
    BuildDrivingHud(e, m, canvas, map);
    // The fade covers everything, last in the tree so it draws on top.
    GameObject* fade = Panel(e, "Fade", canvas);
    RectTransform::Of(*fade).Stretch();
    auto* img = fade->AddComponent<Image>();
    // Starts fully black, so the scene stays hidden until the fade is lifted.
    img->color = Color(0, 0, 0, 1);
    m.Fade = img;
    AddOnlineHud(e, canvas, img);
}
}  // namespace

void BuildDrivingScene(Engine& e) {
    Sky(e);
    MapData data;
    std::string error;
    BuiltMap map;
    // On failure `map` stays as constructed, so the loop over spawn points below adds none, and
    // the later steps get `data` as Load left it.
    if (MapBuilder::Load(e, scenes::kOpenMap, data, error)) {
        map = MapBuilder::Build(e, data);
    } else {
        e.log().Error("The open map could not be loaded: " + error);
    }
    CarCamera* camera = ChaseCamera(e);
    GameObject* managerObj = e.CreateObject("GameplaySceneManager");
    auto* view = managerObj->AddComponent<NetworkView>();
    view->viewId = kManagerViewId;
    auto* m = managerObj->AddComponent<GameplaySceneManager>();
    managerObj->AddComponent<OtherCarsWatch>();
    m->view = view;
    m->gameData = Resources::Of(e).LoadData<GameData>(GameData::kResourcePath);
    for (GameObject* sp : map.spawnPoints) m->DefaultSpawnPoint.emplace_back(sp);
    m->playerCamera = camera;
    Hud(e, *m, data);
    // The height is copied into the function because `map` is a local that is gone when this
    // builder returns, while the inspector may ask later.
    e.inspector().Publish("map.outOfMapHeight", managerObj,
                          [h = map.outOfMapHeight] { return InspectValue{static_cast<double>(h)}; });
    // The name has to match the one Hud() gives its canvas; the lookups below depend on it too.
    AddWorldChallenges(e, *m, e.Find("DriveCanvas"), data);
    AddStuntScoring(e, e.Find("DriveCanvas"), data);
    AddRaces(e, e.Find("DriveCanvas"));
    AddBreakables(e, data);
    AddMultiplierSign(e);
    AddTraffic(e, data);
    // Has to follow AddTraffic, since a search finds only what already exists.
    m->trafficManager = e.FindObjectOfType<TrafficManager>(true);
    WeatherContent::AddRunServices(e);
    WeatherContent::AddDrivingWeather(e);
}

// Both scenes run the same builder, which is not told which one it is building; only the name and
// index differ here.
void RegisterDrivingScenes(Engine& engine) {
    engine.scenes().Register(scenes::kFreeRoam, scenes::kFreeRoamIndex, BuildDrivingScene);
    engine.scenes().Register(scenes::kFreeRoamOnline, scenes::kFreeRoamOnlineIndex, BuildDrivingScene);
}

}  // namespace smk
