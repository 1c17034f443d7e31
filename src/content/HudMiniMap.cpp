/*
 * Builds the mini-map in two halves: scene objects that track positions, and a framed picture on
 * the HUD. PaintMap draws the map data once, from above, into a texture and records the world area
 * it covers, and MiniMapView receives both along with the camera and the manager. The camera only
 * supplies a viewpoint and stays disabled. The scene half is made first because the view needs its
 * manager and camera; the frame then waits hidden in the container's list.
 */
#include "content/HudMiniMap.h"

#include "content/HudArt.h"
#include "content/HudLayout.h"
#include "content/map/MapData.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "hud/MiniMapCameraFOV.h"
#include "hud/MiniMapContainer.h"
#include "hud/MiniMapFollowPlayer.h"
#include "hud/MiniMapManager.h"
#include "hud/MiniMapRaster.h"
#include "hud/MiniMapView.h"

namespace smk {

using namespace hud_layout;

namespace {
// The map's own identity in a room: the same on every machine (the scene manager has 1).
constexpr int kMiniMapViewId = 2;
constexpr int kOpponentPointers = 8;
constexpr int kMapPixels = 1024;
constexpr float kFrame = 300.0f;
constexpr float kFrameBorder = 6.0f;
constexpr Color kGround{0.2f, 0.29f, 0.2f, 1};
constexpr Color kOffRoad{0.36f, 0.33f, 0.22f, 1};
constexpr Color kConcrete{0.42f, 0.43f, 0.46f, 1};
constexpr Color kRoadEdge{0.78f, 0.8f, 0.84f, 1};
constexpr Color kRoad{0.16f, 0.17f, 0.2f, 1};
constexpr Color kBuilding{0.62f, 0.66f, 0.74f, 1};
constexpr Color kWall{0.1f, 0.1f, 0.12f, 1};
constexpr Color kRamp{1.0f, 0.75f, 0.15f, 1};

Vector2 Flat(const Vector3& v) { return Vector2(v.x, v.z); }

// A shape is stored by its half extents, so a block of 20 by 8 becomes 10 by 4.
MiniMapRaster::Shape Box(const Vector3& c, const Vector2& size, float yaw, const Color& color) {
    return {Flat(c), Vector2(size.x * 0.5f, size.y * 0.5f), yaw, color};
}

// Layers go on from the ground up: areas, road edges, road surfaces, ramps, buildings, walls. What
// is added later covers what came before, so a wall stays visible on a road.
std::shared_ptr<Texture> PaintMap(const MapData& map, Rect& world) {
    const float h = map.groundHalfSize;
    // The picture is a square centred on the origin. A half size of 512 gives -512 to 512 on both
    // axes, one unit to a pixel at 1024 pixels.
    world = Rect(-h, -h, 2 * h, 2 * h);
    MiniMapRaster r(world, kMapPixels);
    for (const MapArea& a : map.areas)
        r.Add(Box(a.center, a.size, a.yawDegrees, a.surface == MapSurface::OffRoad ? kOffRoad : kConcrete));
    // Every road's light kerb first, then every road's tarmac, so junctions join without seams.
    for (const RoadSegment& s : map.roads) r.AddStrip(Flat(s.from), Flat(s.to), s.width + 3.0f, kRoadEdge);
    // The edge strips are 3 units wider, so 1.5 shows on each side: a road 12 wide lies on a strip
    // of 15.
    for (const RoadSegment& s : map.roads)
        r.AddStrip(Flat(s.from), Flat(s.to), s.width, s.surface == MapSurface::OffRoad ? kOffRoad : kRoad);
    for (const MapRamp& p : map.ramps) r.Add(Box(p.position, Vector2(p.width, p.length), p.yawDegrees, kRamp));
    for (const MapBlock& b : map.blocks) r.Add(Box(b.center, Vector2(b.size.x, b.size.z), b.yawDegrees, kBuilding));
    for (const MapBlock& b : map.walls) r.Add(Box(b.center, Vector2(b.size.x, b.size.z), b.yawDegrees, kWall));
    return r.Paint("MiniMapPicture", kGround);
}

MiniMapFollowPlayer* Pointer(Engine& e, const std::string& name, GameObject* parent, MiniMapFollowPlayer::PointerType type) {
    auto* p = e.CreateObject(name, parent)->AddComponent<MiniMapFollowPlayer>();
    p->Type = type;
    return p;
}

// Besides returning the manager, this sets `camera` for the caller and stores both in the scene
// manager.
MiniMapManager* WorldSide(Engine& e, GameplaySceneManager& m, Camera*& camera) {
    GameObject* root = e.CreateObject("MiniMap");
    auto* pivot = Pointer(e, "MiniMapCameraPivot", root, MiniMapFollowPlayer::PointerType::camera);
    GameObject* camObj = e.CreateObject("MiniMapCamera", &pivot->gameObject());
    camObj->transform().SetLocalPosition({0, MiniMapView::kDefaultHeight, 0});
    // A quarter turn about x points the camera straight down from its place above the pivot.
    camObj->transform().SetLocalEulerAngles({90, 0, 0});
    camera = camObj->AddComponent<Camera>();
    // The map is painted by the HUD from the camera's view; the camera itself renders nothing.
    camera->SetEnabled(false);
    auto* fov = camObj->AddComponent<MiniMapCameraFOV>();
    fov->MiniMapCamera = camera;
    auto* view = root->AddComponent<NetworkView>();
    view->viewId = kMiniMapViewId;
    auto* mm = root->AddComponent<MiniMapManager>();
    mm->view = view;
    mm->MiniMapCameraPivot = pivot;
    mm->MiniMapFOV = fov;
    mm->PlayerPointer = Pointer(e, "PlayerPointer", root, MiniMapFollowPlayer::PointerType::player);
    // The opponent pointers are made up front and start inactive, so none shows until it is
    // activated.
    for (int i = 0; i < kOpponentPointers; ++i) {
        auto* p = Pointer(e, "OtherPlayerPointer" + std::to_string(i), root, MiniMapFollowPlayer::PointerType::opponent);
        p->gameObject().SetActive(false);
        mm->OtherPlayerPointers.emplace_back(p);
    }
    m.MiniMapCamera = camera;
    m.minimapManager = mm;
    return mm;
}
}  // namespace

void BuildMiniMap(Engine& e, GameplaySceneManager& m, GameObject* hud, const MapData& map) {
    Camera* camera = nullptr;
    MiniMapManager* mm = WorldSide(e, m, camera);
    GameObject* frame = Node(e, "MiniMapFrame", hud);
    RectTransform::Of(*frame).Place({0, 1}, {0, 1}, {kSideInset, -kTopInset}, {kFrame, kFrame});
    auto* face = frame->AddComponent<Image>();
    face->sprite = HudArt::Panel("MiniMapFrameFace", 150, 150, 18, Color(0.05f, 0.06f, 0.08f, 0.9f),
                                 Color(0.85f, 0.88f, 0.95f, 1), 3);
    face->raycastTarget = false;
    GameObject* mask = Node(e, "MiniMapMask", frame);
    RectTransform::Of(*mask).Stretch({kFrameBorder, kFrameBorder}, {-kFrameBorder, -kFrameBorder});
    mask->AddComponent<RectMask>();
    auto* view = mask->AddComponent<MiniMapView>();
    view->manager = mm;
    view->mapCamera = camera;
    GameObject* picture = Node(e, "MiniMapPicture", mask);
    RectTransform::Of(*picture).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kFrame, kFrame});
    auto* raw = picture->AddComponent<RawImage>();
    // PaintMap fills view->world while making the texture, so the picture and the area it stands
    // for come from the same numbers.
    raw->texture = PaintMap(map, view->world);
    raw->raycastTarget = false;
    view->mapImage = &RectTransform::Of(*picture);
    view->arrowSprite = HudArt::Arrow("MiniMapArrow", 64);
    // Authored hidden; the container shows the map when the drive starts.
    auto* container = hud->AddComponent<MiniMapContainer>();
    // The container sits on the HUD root rather than on the frame, so hiding the frame does not
    // switch off the component that has to show it.
    container->MiniMapObjects.emplace_back(frame);
    frame->SetActive(false);
}

}  // namespace smk
