/*
 * Builds the stunt scoring for a map: a manager object with sounds and icons, its points panel and
 * coin balance on the HUD, and the hit points along the roads. AddStuntScoring creates the
 * StuntManager and passes it to helpers that fill its public fields with the objects they make.
 * Without a canvas the HUD parts are left out, while sounds, icons and hit points are still made.
 * For the hit points, each road long enough is turned into a frame of direction, side and yaw, and
 * gates, props and boxes are placed in it by share of length and sideways offset.
 */
#include "content/StuntContent.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/IconArt.h"
#include "content/map/MapData.h"
#include "core/ManageTrailerMode.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stunts/HitPoint.h"
#include "stunts/StuntManager.h"

namespace smk {

namespace {

constexpr int kSampleRate = 22050;
constexpr const char* kFadeName = "Fade";
constexpr float kChirpVolume = 9000.0f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kPointsFont = 56.0f;
constexpr float kMultiplierFont = 44.0f;
constexpr float kCoinsFont = 30.0f;
constexpr float kCoinsTop = -110.0f;  // below the menu button in the top right corner
// Hit points along a road: every piece of road at least this long gets a bonus gate at its middle.
constexpr float kMinRoadForHitPoints = 40.0f;
constexpr int kResetEvery = 2;       // every second road gets a breaking prop at its edge
constexpr int kBoxEvery = 3;         // every third road a mystery box
constexpr float kGateHeight = 4.0f;
constexpr float kGateDepth = 1.5f;
constexpr float kPostSize = 0.4f;
constexpr Color kGateColor(1.0f, 0.85f, 0.2f, 1.0f);
constexpr float kPropSize = 1.4f;
constexpr float kBoxSize = 1.2f;
constexpr float kBoxLift = 0.8f;
constexpr float kEdgeInset = 1.5f;
constexpr float kBoxAlong = 0.3f;
constexpr float kResetAlong = 0.7f;
constexpr float kGateAlong = 0.5f;
constexpr const char* kCrateModel = "Models/World/Crate";
constexpr float kCrateSize = 0.94f;  // the crate model's edge with its battens
constexpr const char* kMysteryBoxModel = "Models/World/MysteryBox";
constexpr float kMysteryBoxModelSize = 1.0f;
constexpr float kMysteryBoxModelCentre = 0.8f;  // the model floats at this height

GameObject* Panel(Engine& e, const char* name, GameObject* parent) {
    GameObject* g = e.CreateObject(name, parent);
    g->AddComponent<RectTransform>();
    return g;
}

// A short sine sweep: enough for the sources to have something to play.
std::shared_ptr<AudioClip> Chirp(const char* name, float fromHz, float toHz, double seconds) {
    auto clip = std::make_shared<AudioClip>(name, seconds, kSampleRate, 1);
    // The count is cut to whole samples: 0.25 s at 22050 Hz gives 5512.
    const int n = static_cast<int>(seconds * kSampleRate);
    std::vector<int16_t> samples(static_cast<size_t>(n));
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // The phase is summed step by step, not computed from the time, so the wave stays unbroken
        // while its pitch moves.
        phase += kTwoPi * (fromHz + (toHz - fromHz) * t) / kSampleRate;
        // The factor 1 - t fades the sound to almost nothing at its end, which avoids a click. The
        // peak of 9000 stays well within the 16-bit limit of 32767, so the cast cannot overflow.
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::sin(phase) * kChirpVolume * (1.0f - t));
    }
    clip->SetSamples(std::move(samples));
    return clip;
}

Ref<AudioSource> Source(GameObject* obj, std::shared_ptr<AudioClip> clip) {
    auto* s = obj->AddComponent<AudioSource>(std::move(clip));
    // Without this, the four sources would all sound as soon as the scene starts.
    s->playOnAwake = false;
    return s;
}

// One animator per part of the panel, with the states the scoring plays.
Ref<Animator> Animate(GameObject* obj, const char* name, const std::vector<AnimatorStateDef>& extra, bool blend) {
    auto controller = std::make_shared<AnimatorController>(name);
    // Idle goes in first, and most one-shot states passed in `extra` name it as the state that
    // follows them, so its name has to stay the same in both places.
    controller->AddState(0, AnimatorStateDef("Idle"));
    for (const auto& s : extra) controller->AddState(0, s);
    if (blend) controller->AddParameter(AnimatorParameterDef("Blend"));
    return obj->AddComponent<Animator>(std::move(controller));
}

Text* Label(Engine& e, const char* name, GameObject* parent, float size, TextAnchor anchor) {
    GameObject* g = Panel(e, name, parent);
    // The label fills its parent, so its place and size are set on the parent's rectangle.
    RectTransform::Of(*g).Stretch();
    auto* t = g->AddComponent<Text>();
    t->fontSize = static_cast<int>(size);
    t->alignment = anchor;
    return t;
}

void Sounds(StuntManager& m, GameObject* obj) {
    // Each sound has a source of its own, so one can start while another is still playing. The
    // three rewards sweep upwards and the break sweeps down, from 300 to 90 Hz.
    m.StuntPointSource = Source(obj, Chirp("StuntPoint", 520.0f, 760.0f, 0.25));
    m.StuntEndPointSource = Source(obj, Chirp("StuntEndPoint", 660.0f, 1320.0f, 0.6));
    m.MultiplierPointSource = Source(obj, Chirp("MultiplierPoint", 880.0f, 1760.0f, 0.35));
    m.BreakPointSource = Source(obj, Chirp("BreakPoint", 300.0f, 90.0f, 0.7));
}

void Icons(StuntManager& m) {
    using icon_art::Badge;
    using icon_art::Glyph;
    m.StuntIcons = {Badge("StuntIconDrift", Glyph::Drift, Color(1.0f, 0.45f, 0.1f, 1)),
                    Badge("StuntIconSpeed", Glyph::Speed, Color(0.2f, 0.6f, 1.0f, 1)),
                    Badge("StuntIconAir", Glyph::Air, Color(0.3f, 0.8f, 0.3f, 1)),
                    Badge("StuntIconBonus", Glyph::Bonus, Color(0.95f, 0.7f, 0.1f, 1)),
                    Badge("StuntIconBox", Glyph::Box, Color(0.65f, 0.25f, 0.95f, 1))};
}

void PointsPanel(Engine& e, StuntManager& m, GameObject* canvas) {
    GameObject* panel = Panel(e, "StuntPointUI", canvas);
    RectTransform::Of(*panel).Place({0.5f, 1}, {0.5f, 1}, {0, -110}, {560, 150});
    m.StuntPointUI = panel;
    m.StuntPointAnimation = Animate(panel, "StuntPointPanel", {AnimatorStateDef("Broken", 0.6f, false, "Idle")}, true);
    // Made first among the panel's children, so the text and icon are drawn over this red sheet.
    // Its alpha of 0 keeps it unseen until something raises it.
    GameObject* broken = Panel(e, "BrokeScreen", panel);
    RectTransform::Of(*broken).Stretch();
    m.BrokeScreenIUI = broken->AddComponent<Image>();
    m.BrokeScreenIUI->color = Color(0.9f, 0.1f, 0.1f, 0.0f);
    GameObject* display = Panel(e, "StuntPointDisplayer", panel);
    RectTransform::Of(*display).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
    m.StuntPointDisplayerUI = display;
    m.StuntPointDisplayAnimation =
        Animate(display, "StuntPointDisplay", {AnimatorStateDef("StuntPointsDisplayBroken", 0.6f, false, "Idle")}, false);
    m.PointText = Label(e, "PointText", display, kPointsFont, TextAnchor::MiddleCenter);
    GameObject* multiplier = Panel(e, "StuntPointMultiplayer", panel);
    RectTransform::Of(*multiplier).Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {120, 100});
    m.StuntPointMultiplayerUI = multiplier;
    m.StuntPointMultiplierAnimation = Animate(
        multiplier, "StuntPointMultiplier",
        {AnimatorStateDef("PointsMultiplierIncrease", 0.4f, false, "Idle"),
         AnimatorStateDef("PointsMultiplierBroken", 0.6f, false, "Idle")},
        false);
    m.MultiplierText = Label(e, "MultiplierText", multiplier, kMultiplierFont, TextAnchor::MiddleCenter);
    GameObject* icon = Panel(e, "StuntIcon", panel);
    RectTransform::Of(*icon).Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {90, 90});
    m.StuntIconImage = icon->AddComponent<Image>();
    // The icon starts invisible, as there is no stunt to show yet; the image has no sprite at this
    // point.
    m.StuntIconImage->color.a = 0.0f;
    m.StuntIconAnimation = Animate(icon, "StuntIcon", {AnimatorStateDef("PointIcon", 0.3f, false)}, false);
    // Hidden only once everything is built. The manager already holds the panel and its parts, so
    // it can reach them while they are inactive.
    panel->SetActive(false);
}

void CoinBalance(Engine& e, StuntManager& m, GameObject* canvas) {
    // Sits directly on the canvas and not in the points panel, so the balance stays visible while
    // that panel is hidden.
    GameObject* holder = Panel(e, "PlayerCurrency", canvas);
    RectTransform::Of(*holder).Place({1, 1}, {1, 1}, {-30, kCoinsTop}, {320, 50});
    m.PlayerCurrencyTextBank = Label(e, "PlayerCurrencyTextBank", holder, kCoinsFont, TextAnchor::MiddleRight);
}

// ---- hit points ----

struct RoadFrame {
    Vector3 from;
    Vector3 dir;    // unit, along the road
    Vector3 side;   // unit, to the road's right
    float length;
    float yaw;      // degrees
};

// For a road from (0, 0, 0) to (30, 0, 40), the length is 50, the direction (0.6, 0, 0.8), the
// side (0.8, 0, -0.6) and the yaw about 36.9 degrees. The length is measured on the ground plane.
RoadFrame FrameOf(const RoadSegment& r) {
    const Vector3 d = r.to - r.from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A road with no extent on the ground gets forward and right in place of a division by zero,
    // which agrees with the yaw of 0 that atan2(0, 0) gives.
    RoadFrame f{r.from, flat > 0 ? d * (1.0f / d.Magnitude()) : Vector3::forward, {}, flat, 0.0f};
    f.side = flat > 0 ? Vector3(d.z / flat, 0, -d.x / flat) : Vector3::right;
    f.yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    return f;
}

void Visual(Engine& e, GameObject* obj, const Vector3& size, const Color& color) {
    obj->AddComponent<MeshFilter>(std::make_shared<Mesh>(ProceduralMesh::Box(size)));
    obj->AddComponent<MeshRenderer>(Renderer::MaterialList{StandardShaders::Of(e).Lit(color, obj->name())});
}

// The authored model of a prop, scaled to the collider's size: `modelSize` is the model's own size
// and `modelCentre` the height of its centre above its origin. Without the model, a plain box.
void ModelVisual(Engine& e, GameObject* obj, const char* path, float size, float modelSize, float modelCentre,
                 const Color& fallback) {
    auto model = Resources::Of(e).LoadModel(path);
    GameObject* look = model ? ModelLibrary::Of(e).Instantiate(model, obj) : nullptr;
    if (!look) return Visual(e, obj, {size, size, size}, fallback);
    // The crate is scaled by 1.4 / 0.94, about 1.49, and then lowered by 0.47 times that, which is
    // 0.7 m: its base meets the underside of the 1.4 m collider. Scale and offset go on the child,
    // so the collider keeps its own size.
    const float scale = size / modelSize;
    look->transform().SetLocalScale(Vector3::one * scale);
    look->transform().SetLocalPosition({0, -modelCentre * scale, 0});
}

// A box collider on the map; `visible` false leaves only the collider (a gate's opening).
GameObject* HitObject(Engine& e, GameObject* parent, const std::string& name, const Vector3& at, float yaw,
                      const Vector3& size, const Color& color, bool trigger, bool visible = true) {
    GameObject* obj = e.CreateObject(name, parent);
    // The position is the collider's centre, so callers lift an object by half its height to stand
    // it on the road. Only the yaw is applied, which keeps it upright on a slope.
    obj->transform().SetPosition(at);
    obj->transform().SetEulerAngles({0, yaw, 0});
    auto* col = obj->AddComponent<BoxCollider>();
    col->SetSize(size);
    col->SetTrigger(trigger);
    if (visible) Visual(e, obj, size, color);
    return obj;
}

// Two posts and a bar over the gate's opening; they are only seen, never hit.
void GateFrame(Engine& e, GameObject* gate, float width, const Color& color) {
    // The parts are placed relative to the gate's centre, 2 m above the road. Posts at height 0
    // therefore reach from the road to 4 m, and the bar at +2 runs along their tops.
    const float halfGate = kGateHeight / 2;
    const std::array<std::pair<Vector3, Vector3>, 3> parts = {{
        {{-width / 2, 0, 0}, {kPostSize, kGateHeight, kPostSize}},
        {{width / 2, 0, 0}, {kPostSize, kGateHeight, kPostSize}},
        {{0, halfGate, 0}, {width, kPostSize, kPostSize}},
    }};
    for (const auto& [at, size] : parts) {
        GameObject* part = e.CreateObject("GateFrame", gate);
        part->transform().SetLocalPosition(at);
        Visual(e, part, size, color);
    }
}

void AddHitPoint(GameObject* obj, HitPoint::HitPointType type, bool disappear) {
    auto* h = obj->AddComponent<HitPoint>();
    h->Type = type;
    h->DisappearOnHit = disappear;
}

void PlaceOnRoad(Engine& e, GameObject* root, const RoadSegment& road, int index) {
    const RoadFrame f = FrameOf(road);
    // The shares keep the objects on one road apart: on a level road of 40 m, the shortest that is
    // used, the box stands at 12 m, the gate at 20 m and the prop at 28 m. A positive lateral
    // offset goes to the right.
    auto along = [&](float share, float lateral, float lift) {
        return f.from + f.dir * (f.length * share) + f.side * lateral + Vector3(0, lift, 0);
    };
    const std::string id = std::to_string(index);
    // A gate across the whole road: alternately a bonus that only pays inside a chain and one that
    // starts a chain by itself.
    const auto gateType = index % 2 == 0 ? HitPoint::HitPointType::add : HitPoint::HitPointType::addInstant;
    // The collider fills the whole opening, so it is left invisible and the frame shows where it
    // is. As a trigger, it lets the car drive through.
    GameObject* gate = HitObject(e, root, "BonusGate_" + id, along(kGateAlong, 0, kGateHeight / 2), f.yaw,
                                 {road.width, kGateHeight, kGateDepth}, kGateColor, true, false);
    GateFrame(e, gate, road.width, kGateColor);
    AddHitPoint(gate, gateType, false);
    if (index % kResetEvery == 0) {
        // On a road 8 m wide the prop's centre is 2.5 m to the right and its outer face 0.8 m
        // inside the edge. Unlike the gate and the box it is solid, so the car really strikes it.
        const float edge = road.width / 2 - kEdgeInset;
        GameObject* prop = HitObject(e, root, "BreakProp_" + id, along(kResetAlong, edge, kPropSize / 2), f.yaw,
                                     {kPropSize, kPropSize, kPropSize}, Color(0.85f, 0.15f, 0.1f, 1), false, false);
        ModelVisual(e, prop, kCrateModel, kPropSize, kCrateSize, kCrateSize / 2, Color(0.85f, 0.15f, 0.1f, 1));
        AddHitPoint(prop, HitPoint::HitPointType::reset, false);
    }
    if (index % kBoxEvery == 0) {
        // A quarter of the width to the left is the middle of the left half. With a lift of 0.8 m,
        // the 1.2 m box hovers 0.2 m above the road.
        GameObject* box = HitObject(e, root, "MisteryBox_" + id, along(kBoxAlong, -road.width / 4, kBoxLift), f.yaw,
                                    {kBoxSize, kBoxSize, kBoxSize}, Color(0.7f, 0.3f, 1.0f, 1), true, false);
        ModelVisual(e, box, kMysteryBoxModel, kBoxSize, kMysteryBoxModelSize, kMysteryBoxModelCentre,
                    Color(0.7f, 0.3f, 1.0f, 1));
        AddHitPoint(box, HitPoint::HitPointType::MisteryBox, true);
    }
}

void HitPoints(Engine& e, const MapData& map) {
    GameObject* root = e.CreateObject("HitPoints");
    // Counts only the roads that get hit points, so short pieces neither leave gaps in the names
    // nor shift the pattern of gates, props and boxes.
    int placed = 0;
    for (const RoadSegment& road : map.roads) {
        if (FrameOf(road).length < kMinRoadForHitPoints) continue;
        PlaceOnRoad(e, root, road, placed++);
    }
}

}  // namespace

void AddStuntScoring(Engine& e, GameObject* hudCanvas, const MapData& map) {
    GameObject* obj = e.CreateObject("StuntManager");
    auto* trailer = obj->AddComponent<ManageTrailerMode>();
    trailer->Canvas = hudCanvas;
    auto* m = obj->AddComponent<StuntManager>();
    Sounds(*m, obj);
    Icons(*m);
    if (hudCanvas) {
        PointsPanel(e, *m, hudCanvas);
        CoinBalance(e, *m, hudCanvas);
        // The screen fade must still cover everything: put it back last on the canvas.
        if (GameObject* fade = hudCanvas->Find(kFadeName)) {
            // Detaching and attaching again makes the fade the last child, drawn over the panels
            // just added. This has to follow both panel calls, or the panels would show through a
            // faded screen.
            fade->SetParent(nullptr, false);
            fade->SetParent(hudCanvas, false);
        }
    }
    HitPoints(e, map);
}

}  // namespace smk
