/*
 * Builds the driving scene's challenge objects from the map data: speed traps with signs, ramp
 * triggers with bursts and sound, a pool of contact sparks and the bonus message.
 * AddWorldChallenges is the single entry; it stores the sounds and the spark pool in the scene
 * manager, while traps and ramps stand on their own under root objects. The meshes are procedural,
 * and the flash and whoosh clips are computed sample by sample. The map is read only during the
 * call.
 */
#include "content/WorldChallenges.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "content/map/MapData.h"
#include "core/GameplaySceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Material.h"
#include "engine/resources/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stunts/AutoDestroyAfterSeconds.h"
#include "stunts/ObjectPoolingManager.h"
#include "stunts/RampEffect.h"
#include "stunts/SpeedTrap.h"
#include "stunts/SpeedTrapSign.h"
#include "stunts/StuntBonusMessage.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/VehicleSoundBank.h"

namespace smk {

namespace {

constexpr int kSampleRate = 22050;
constexpr float kTwoPi = 6.2831853f;
// Speed traps stand on every straight at least this long: the ring highway's.
constexpr float kMinTrapRoad = 600.0f;
constexpr float kTrapAlong = 0.62f;   // share of the straight (clear of its bonus gate and box)
constexpr float kTrapHeight = 4.0f;
constexpr float kTrapDepth = 2.0f;
constexpr float kSignInset = 1.5f;    // beyond the road's edge
constexpr float kSignBack = 25.0f;    // metres before the trap, facing the cars that come
constexpr float kPostHeight = 4.2f;
constexpr float kBoardWidth = 3.2f;
constexpr float kBoardHeight = 1.6f;
constexpr int kSparkCount = 8;
constexpr int kRampBursts = 3;
constexpr float kRampTriggerHeight = 3.0f;

// ---- generated sounds ----
std::shared_ptr<AudioClip> Clip(const char* name, const std::vector<int16_t>& samples) {
    // The length in seconds follows from the sample count, and the final 1 is the channel count,
    // so samples must be mono at kSampleRate.
    auto clip = std::make_shared<AudioClip>(name, static_cast<double>(samples.size()) / kSampleRate, kSampleRate, 1);
    clip->SetSamples(samples);
    return clip;
}

// The speed camera: two bright clicks and a short rising beep.
std::shared_ptr<AudioClip> CameraFlash() {
    // 22050 * 45 / 100 gives 9922 samples, or 0.45 s. The beep below starts at 0.15 s and fades
    // over 0.3 s, so it reaches silence just as the clip ends; change these together.
    const int n = kSampleRate * 45 / 100;
    std::vector<int16_t> s(static_cast<size_t>(n));
    std::uint32_t noise = 0x2545F491u;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // A linear congruential generator that relies on unsigned wraparound. The fixed seed makes
        // the clip the same on every run, and the upper 16 bits are scaled to the range from -1 to
        // just under 1.
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 16) / 32768.0f - 1.0f;
        float v = 0.0f;
        if (t < 0.02f) v += white * (1.0f - t / 0.02f);
        if (t > 0.08f && t < 0.1f) v += white * (1.0f - (t - 0.08f) / 0.02f);
        // The frequency term is multiplied by t and itself grows with t, so the heard pitch climbs
        // faster than the term: from about 1320 Hz at 0.15 s to 1800 Hz at the end.
        if (t > 0.15f) v += 0.5f * std::sin(kTwoPi * (1200.0f + 800.0f * (t - 0.15f)) * t) * (1.0f - (t - 0.15f) / 0.3f);
        // The three parts do not overlap in time, so v stays within -1 to 1 and the result fits 16
        // bits.
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 12000.0f);
    }
    return Clip("SpeedTrapFlash", s);
}

// The ramp's rush of air: noise under a swell.
std::shared_ptr<AudioClip> RampWhoosh() {
    const int n = kSampleRate * 4 / 10;
    std::vector<int16_t> s(static_cast<size_t>(n));
    std::uint32_t noise = 0x9E3779B9u;
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        // Here t is the share of the clip from 0 to 1, not seconds as in CameraFlash.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 16) / 32768.0f - 1.0f;
        // A one-pole low-pass: each sample moves 15 percent of the way to the new noise value,
        // which dulls the hiss above roughly 570 Hz.
        low += 0.15f * (white - low);
        // The half sine is zero at the start and close to zero at the end, so the clip does not
        // click.
        s[static_cast<size_t>(i)] = static_cast<int16_t>(low * std::sin(3.14159265f * t) * 20000.0f);
    }
    return Clip("RampWhoosh", s);
}

// Adds looks only, with no collider, so cars pass through what is drawn with it. Each call makes
// its own mesh and material.
void Visual(Engine& e, GameObject* obj, const Vector3& size, const Color& color) {
    obj->AddComponent<MeshFilter>(std::make_shared<Mesh>(ProceduralMesh::Box(size)));
    obj->AddComponent<MeshRenderer>(Renderer::MaterialList{StandardShaders::Of(e).Lit(color, obj->name())});
}

// A road segment flattened to the ground plane: dir and side are level unit vectors, length leaves
// out the height difference, and yaw is in degrees.
struct Straight {
    Vector3 from;
    Vector3 dir;
    Vector3 side;
    float length;
    float yaw;
};

Straight StraightOf(const RoadSegment& r) {
    const Vector3 d = r.to - r.from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A segment without horizontal extent would divide by zero, so it gets the forward direction
    // and length 0.
    Straight s{r.from, flat > 0 ? Vector3(d.x / flat, 0, d.z / flat) : Vector3::forward, {}, flat, 0.0f};
    // The right-hand side when looking along dir: for dir (0, 0, 1) it is (1, 0, 0), with yaw 0.
    s.side = Vector3(s.dir.z, 0, -s.dir.x);
    s.yaw = std::atan2(s.dir.x, s.dir.z) * Mathf::Rad2Deg;
    return s;
}

// The sign on its post beside the road, its face turned to the cars that come.
SpeedTrapSign* Sign(Engine& e, GameObject* parent, const Vector3& foot, float faceYaw, const std::string& id) {
    GameObject* post = e.CreateObject("SpeedTrapPost_" + id, parent);
    post->transform().SetPosition(foot + Vector3(0, kPostHeight / 2, 0));
    Visual(e, post, {0.18f, kPostHeight, 0.18f}, Color(0.35f, 0.36f, 0.38f, 1));
    GameObject* board = e.CreateObject("SpeedTrapBoard_" + id, parent);
    // The centre lies at 4.2 + 0.8 - 0.2 = 4.8 m and the panel is 1.8 m high, so its lower edge at
    // 3.9 m overlaps the post's top and leaves no gap.
    board->transform().SetPosition(foot + Vector3(0, kPostHeight + kBoardHeight / 2 - 0.2f, 0));
    board->transform().SetEulerAngles({0, faceYaw, 0});
    Visual(e, board, {kBoardWidth + 0.2f, kBoardHeight + 0.2f, 0.12f}, Color(0.12f, 0.12f, 0.14f, 1));
    GameObject* face = e.CreateObject("SpeedTrapDisplay_" + id, board);
    // The plane faces up; turned about x it faces the board's forward, just in front of it.
    face->transform().SetLocalPosition({0, 0, 0.07f});
    face->transform().SetLocalEulerAngles({-90, 180, 0});
    // Added before the material is made, because the material shows this component's Display. The
    // display object is a child of the board and turns with it.
    auto* sign = face->AddComponent<SpeedTrapSign>();
    auto material = std::make_shared<Material>(StandardShaders::Of(e).unlit, "SpeedTrapDisplay");
    material->SetColor("_Color", Color::white);
    material->SetTexture("_MainTex", sign->Display);
    material->SetVector("_MainTex_ST", {1.f, 1.f, 0.f, 0.f});
    face->AddComponent<MeshFilter>(std::make_shared<Mesh>(ProceduralMesh::Plane(kBoardWidth, kBoardHeight)));
    face->AddComponent<MeshRenderer>(Renderer::MaterialList{material});
    return sign;
}

// Places one trap and one sign on each road that is long enough. Points are computed at the height
// of the road's start, so a road that climbs would leave them off its surface.
void SpeedTraps(Engine& e, const MapData& map) {
    GameObject* root = e.CreateObject("SpeedTraps");
    int placed = 0;
    for (const RoadSegment& road : map.roads) {
        const Straight s = StraightOf(road);
        if (s.length < kMinTrapRoad) continue;
        // Counts only the roads that qualify, so the ids run from 0 without gaps.
        const std::string id = std::to_string(placed++);
        GameObject* trap = e.CreateObject("SpeedTrap_" + id, root);
        // On a 600 m road the trap stands 372 m from the start and its sign at 347 m. Raising the
        // centre by half the height puts the box's bottom on the road.
        trap->transform().SetPosition(s.from + s.dir * (s.length * kTrapAlong) + Vector3(0, kTrapHeight / 2, 0));
        trap->transform().SetEulerAngles({0, s.yaw, 0});
        auto* col = trap->AddComponent<BoxCollider>();
        col->SetSize({road.width, kTrapHeight, kTrapDepth});
        col->SetTrigger(true);
        auto* t = trap->AddComponent<SpeedTrap>();
        const Vector3 foot = s.from + s.dir * (s.length * kTrapAlong - kSignBack) + s.side * (road.width / 2 + kSignInset);
        // Turned by 180 degrees so the display faces cars driving from the road's start to its
        // end.
        t->Sign = Sign(e, root, Vector3(foot.x, road.from.y, foot.z), s.yaw + 180.0f, id);
    }
}

// A single short burst that waits to be played. Here size is the largest particle, and the
// smallest is half of it.
ParticleSystem* Burst(Engine& e, GameObject* parent, const char* name, const Vector3& at, const Color& c, float size) {
    GameObject* obj = e.CreateObject(name, parent);
    obj->transform().SetLocalPosition(at);
    // A pitch of -70 degrees points the emitter upwards, leaning 20 degrees forward from the
    // vertical.
    obj->transform().SetLocalEulerAngles({-70, 0, 0});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.15f;
    ps->main.startLifetime = MinMaxCurve(0.5f, 1.1f);
    ps->main.startSpeed = MinMaxCurve(4.0f, 9.0f);
    ps->main.startSize = MinMaxCurve(0.5f * size, size);
    ps->main.startColor = c;
    ps->main.gravityModifier = 0.6f;
    ps->main.maxParticles = 80;
    // 300 per second over 0.15 s gives about 45 particles, within the limit of 80.
    ps->emission.rateOverTime = MinMaxCurve(300.0f);
    ps->shape.angle = 40.0f;
    ps->material = StandardShaders::Of(e).Lit(c, name);
    return ps;
}

void Ramps(Engine& e, const MapData& map) {
    GameObject* root = e.CreateObject("RampEffects");
    // One clip serves the sources of all ramps, so the samples are computed once.
    auto whoosh = RampWhoosh();
    const Color colours[kRampBursts] = {Color(0.85f, 0.75f, 0.55f, 1), Color(1.0f, 0.6f, 0.15f, 1), Color(1, 1, 1, 1)};
    for (size_t i = 0; i < map.ramps.size(); ++i) {
        const MapRamp& r = map.ramps[i];
        GameObject* obj = e.CreateObject("RampEffect_" + std::to_string(i), root);
        obj->transform().SetPosition(r.position);
        obj->transform().SetEulerAngles({0, r.yawDegrees, 0});
        GameObject* zone = e.CreateObject("RampTrigger", obj);
        // Over the ramp's lip, where the car leaves it.
        zone->transform().SetLocalPosition({0, r.height + kRampTriggerHeight / 2, r.length});
        auto* col = zone->AddComponent<BoxCollider>();
        col->SetSize({r.width, kRampTriggerHeight, 2.0f});
        col->SetTrigger(true);
        auto* fx = zone->AddComponent<RampEffect>();
        for (int b = 0; b < kRampBursts; ++b) {
            // Spreads the bursts evenly across the lip: on a ramp 6 m wide they stand at -2, 0 and
            // 2. The offset of 1 is the middle index and fits three bursts only.
            const float x = (static_cast<float>(b) - 1.0f) * r.width / 3.0f;
            fx->Systems.emplace_back(Burst(e, obj, "RampBurst", {x, r.height, r.length}, colours[b], 0.5f + 0.2f * b));
        }
        auto* source = obj->AddComponent<AudioSource>(whoosh);
        source->playOnAwake = false;
        source->SetSpatialBlend(1.0f);
        source->SetMaxDistance(120.0f);
        fx->Source = source;
    }
}

// Makes all the sparks in advance and leaves them inactive, so a contact can reuse one instead of
// creating an object.
ObjectPoolingManager* Sparks(Engine& e) {
    GameObject* root = e.CreateObject("ObjectPoolingManager");
    auto* pool = root->AddComponent<ObjectPoolingManager>();
    const Color hot(1.0f, 0.78f, 0.3f, 1.0f);
    for (int i = 0; i < kSparkCount; ++i) {
        GameObject* spark = e.CreateObject("ContactSpark_" + std::to_string(i), root);
        ParticleSystem* ps = Burst(e, spark, "Sparks", Vector3::zero, hot, 0.12f);
        // Sparks share the burst's settings but fly a little slower and in a much wider cone;
        // these lines must follow Burst, which sets its own values.
        ps->main.startSpeed = MinMaxCurve(3.0f, 8.0f);
        ps->shape.angle = 80.0f;
        // The sparks are to be switched off and not destroyed, because the pool keeps these same
        // objects for the next contact.
        spark->AddComponent<AutoDestroyAfterSeconds>()->Disable = true;
        spark->SetActive(false);
        pool->contactSparks.emplace_back(spark);
    }
    return pool;
}

void BonusMessage(Engine& e, GameObject* canvas) {
    GameObject* holder = e.CreateObject("StuntBonusMessage", canvas);
    holder->AddComponent<RectTransform>();
    RectTransform::Of(*holder).Place({0.5f, 1}, {0.5f, 1}, {0, -280}, {760, 60});
    GameObject* line = e.CreateObject("StuntBonusMessageUI", holder);
    line->AddComponent<RectTransform>();
    RectTransform::Of(*line).Stretch();
    auto* text = line->AddComponent<Text>();
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1.0f, 0.86f, 0.25f, 1.0f);
    auto* message = holder->AddComponent<StuntBonusMessage>();
    message->MessageText = text;
    // The script sits on the holder and the text on a child, so hiding the child does not switch
    // off the script that has to show it again.
    message->MessageUI = line;
}

void SceneSounds(GameplaySceneManager& scene) {
    GameObject& obj = scene.gameObject();
    auto* horn = obj.AddComponent<AudioSource>();
    horn->playOnAwake = false;
    scene.trafficEffectSource = horn;
    scene.trafficEffectClips = {VehicleSoundBank::Horn(380.0f), VehicleSoundBank::Horn(470.0f, 0.9)};
    // A source of its own, so the camera sound and a horn can play at the same time without
    // sharing settings.
    auto* camera = obj.AddComponent<AudioSource>();
    camera->playOnAwake = false;
    scene.speedTrapSource = camera;
    scene.speedTrapClip = CameraFlash();
}

}  // namespace

// Expects the scene manager to exist already, since its fields are filled here. Without a HUD
// canvas the bonus message is left out and everything else is still built.
void AddWorldChallenges(Engine& e, GameplaySceneManager& scene, GameObject* hudCanvas, const MapData& map) {
    VehicleSettings::Of(e).respawnHeight = map.outOfMapHeight;
    SceneSounds(scene);
    scene.poolingManager = Sparks(e);
    SpeedTraps(e, map);
    Ramps(e, map);
    if (hudCanvas) BonusMessage(e, hudCanvas);
}

}  // namespace smk
