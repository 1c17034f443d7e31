/*
 * Turns the weather data into weather records and sky materials, and builds the scene objects that
 * show them. LoadWeathers and RegisterSkies walk the same JSON array, so a weather's index is also
 * its sky's number. AddDrivingWeather registers the skies, then assembles the manager, probe,
 * rain, leaves and material lists on an object that stays inactive until it is complete.
 * AddRunServices is separate: it adds the weather clock and the music player only where no
 * instance exists yet, but a volume manager on each call.
 */
#include "content/WeatherContent.h"

#include <nlohmann/json.hpp>

#include "audio/MusicManager.h"
#include "audio/MusicVolumeManager.h"
#include "content/map/MapDressing.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "environment/FollowTarget.h"
#include "environment/SpeedEffects.h"
#include "environment/WeatherLook.h"
#include "environment/WeatherTimer.h"

namespace smk::WeatherContent {

namespace {
using json = nlohmann::json;

constexpr int kMaxTracks = 32;
// Paired by index with the list from MapDressing::FacadeLooks, so the order here must follow the
// order there.
constexpr const char* kNightWindows[] = {"Textures/FacadePlasterNight", "Textures/FacadeBrickNight",
                                         "Textures/FacadeGlassNight"};
constexpr float kRainHeight = 14.f;   // m above the car
constexpr float kRainStreakSeconds = 0.03f;  // a drop is drawn as the way it falls in this time
constexpr float kLeavesHeight = 10.f;
constexpr int kProbeResolution = 64;

// Gives the array of weathers, or a null value when there is none. A null value has size zero and
// iterates zero times, so callers need no check of their own.
json LoadData(Engine& e) {
    auto text = Resources::Of(e).LoadText(kDataPath);
    if (!text) return {};
    // The false turns parse exceptions off: broken text comes back as a discarded value, which the
    // next test catches.
    json data = json::parse(text->text, nullptr, false);
    if (data.is_discarded() || !data.contains("weathers") || !data["weathers"].is_array()) {
        e.log().Error("The weathers' data cannot be read");
        return {};
    }
    return data["weathers"];
}

// Takes three or four numbers; alpha is 1 when the fourth is left out. Anything that is not an
// array of at least three gives the fallback, but an element that is not a number makes get throw.
Color ColorOf(const json& j, const Color& fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f);
}

Vector3 VectorOf(const json& j) {
    if (!j.is_array() || j.size() < 3) return Vector3::zero;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A missing key keeps a usable default: the record's own value for the intensity, ambient and fog,
// white for the sun, zero for vectors and false for switches. A key of the wrong type is not
// covered by this, since value throws when it cannot convert what it finds.
WeatherManager::Weather WeatherOf(const json& j) {
    WeatherManager::Weather w;
    w.WeatherName = j.value("name", std::string());
    w.SunRotation = VectorOf(j.value("sunRotation", json()));
    w.SunColor = ColorOf(j.value("sunColor", json()), Color::white);
    w.SunIntensity = j.value("sunIntensity", w.SunIntensity);
    w.AmbientColor = ColorOf(j.value("ambientColor", json()), w.AmbientColor);
    w.FogColor = ColorOf(j.value("fogColor", json()), w.FogColor);
    w.UseFoliage = j.value("useFoliage", false);
    w.UseMaterialEmission = j.value("useMaterialEmission", false);
    w.UseFoggyWeather = j.value("useFoggyWeather", false);
    w.UseSunShaft = j.value("useSunShaft", false);
    w.SunShaftLocalPosition = VectorOf(j.value("sunShaftLocalPosition", json()));
    w.useHeadLight = j.value("useHeadLight", false);
    return w;
}

// A particle effect falling from `height` above whatever its holder follows.
ParticleSystem* Fall(Engine& e, GameObject* holder, const char* name, float height) {
    GameObject* o = e.CreateObject(name, holder);
    o->transform().SetLocalPosition({0.f, height, 0.f});
    o->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});  // its forward points down
    return o->AddComponent<ParticleSystem>();
}

void Rain(Engine& e, GameObject* holder, WeatherLook& look) {
    ParticleSystem* rain = Fall(e, holder, "Rain", kRainHeight);
    rain->material = std::make_shared<Material>(StandardShaders::Of(e).particleAdditive, "Rain");
    rain->material->SetColor("_Color", Color(0.8f, 0.85f, 0.95f, 0.7f));
    rain->main.startLifetime = MinMaxCurve(0.6f, 0.8f);
    rain->main.startSpeed = MinMaxCurve(20.f, 26.f);
    rain->main.startSize = MinMaxCurve(0.05f, 0.09f);
    rain->main.maxParticles = 3000;
    // At most about 2600 * 0.8 = 2080 drops are alive at once, which stays below maxParticles.
    // Raising the rate or the lifetime needs that limit raised too.
    rain->emission.rateOverTime = MinMaxCurve(2600.f);
    rain->shape.angle = 40.f;
    // At the start speeds of 20 to 26 m/s this draws streaks of about 0.6 to 0.78 m.
    rain->renderer.velocityScale = kRainStreakSeconds;
    rain->gameObject().SetActive(false);
    look.Rain = &rain->gameObject();
}

GameObject* Leaves(Engine& e, GameObject* holder) {
    ParticleSystem* leaves = Fall(e, holder, "FoliageEffect", kLeavesHeight);
    leaves->material = std::make_shared<Material>(StandardShaders::Of(e).particle, "Leaves");
    leaves->material->SetColor("_Color", Color(0.85f, 0.45f, 0.12f, 0.9f));
    leaves->main.startLifetime = MinMaxCurve(4.f, 6.f);
    leaves->main.startSpeed = MinMaxCurve(1.f, 2.5f);
    leaves->main.startSize = MinMaxCurve(0.12f, 0.22f);
    leaves->main.startColor = Color(1.f, 0.8f, 0.55f, 1.f);
    leaves->emission.rateOverTime = MinMaxCurve(60.f);
    leaves->shape.angle = 75.f;
    leaves->gameObject().SetActive(false);
    return &leaves->gameObject();
}

// A second leaf effect for speed, apart from the falling leaves. It shares their material object,
// so a change to that material's colour shows in both.
void SpeedLeaves(Engine& e, GameObject* leaves) {
    GameObject* o = e.CreateObject("SpeedEffects");
    auto* fx = o->AddComponent<SpeedEffects>();
    GameObject* burst = e.CreateObject("SpeedFoliage", o);
    burst->transform().SetLocalPosition({0.f, 1.5f, 8.f});
    burst->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});  // towards the car, swept past it
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->material = leaves->GetComponent<ParticleSystem>()->material;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = MinMaxCurve(0.8f, 1.2f);
    // With lifetimes of 0.8 to 1.2 s the leaves fly about 9.6 to 21.6 m, enough to pass the
    // parent's origin 8 m away.
    ps->main.startSpeed = MinMaxCurve(12.f, 18.f);
    ps->main.startSize = MinMaxCurve(0.1f, 0.2f);
    ps->emission.rateOverTime = MinMaxCurve(80.f);
    ps->shape.angle = 35.f;
    fx->Foliage = ps;
}
}  // namespace

std::vector<WeatherManager::Weather> LoadWeathers(Engine& engine) {
    std::vector<WeatherManager::Weather> out;
    for (const json& j : LoadData(engine)) out.push_back(WeatherOf(j));
    return out;
}

void RegisterSkies(Engine& engine) {
    const json data = LoadData(engine);
    for (size_t i = 0; i < data.size(); ++i) {
        // A weather without a sky entry still gets a material, all grey, so the numbering of the
        // skies has no gaps.
        const json sky = data[i].value("sky", json::object());
        const Color top = ColorOf(sky.value("top", json()), Color::gray);
        const Color horizon = ColorOf(sky.value("horizon", json()), Color::gray);
        const Color ground = ColorOf(sky.value("ground", json()), Color::gray);
        const std::string name = WeatherManager::kSkyPathPrefix + std::to_string(i);
        Engine* e = &engine;
        // The lambda captures the name and colours by value because the loop's locals are gone if
        // it runs later. It keeps a plain pointer to the engine, which must outlive the
        // registration.
        Resources::Of(engine).RegisterMaterial(name, [e, name, top, horizon, ground] {
            auto m = std::make_shared<Material>(StandardShaders::Of(*e).sky, name);
            m->SetColor("_SkyColor", top);
            m->SetColor("_HorizonColor", horizon);
            m->SetColor("_GroundColor", ground);
            return m;
        });
    }
}

void AddRunServices(Engine& engine) {
    if (!WeatherTimer::Instance) engine.CreateObject("WeatherTimer")->AddComponent<WeatherTimer>();
    // Each scene has its own switch; it hands the player's car to the one music player.
    engine.CreateObject("MusicVolumeManager")->AddComponent<MusicVolumeManager>();
    if (MusicManager::Instance) return;
    GameObject* o = engine.CreateObject("MusicManager");
    // Kept inactive until the source, filter and track count are set, so that the player does not
    // start with its fields half filled.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->priority = 0;
    source->ignoreListenerPause = true;
    auto* filter = o->AddComponent<AudioLowPassFilter>();
    auto* music = o->AddComponent<MusicManager>();
    music->Source = source;
    music->lowPassFilter = filter;
    // Counts the tracks by probing one path after another. The first missing path ends the count,
    // so with track 5 absent a track 6 is not found; numbering must have no gaps, and kMaxTracks
    // bounds the search.
    Resources& res = Resources::Of(engine);
    while (music->maxIndex < kMaxTracks && res.Exists(MusicManager::TrackPath(music->maxIndex))) ++music->maxIndex;
    o->SetActive(true);
}

// The skies are registered before the manager becomes active, so their names are known by the time
// it can ask for one. The returned manager belongs to the scene object created here.
WeatherManager* AddDrivingWeather(Engine& e) {
    RegisterSkies(e);
    GameObject* o = e.CreateObject("WeatherManager");
    o->SetActive(false);
    auto* view = o->AddComponent<NetworkView>();
    view->viewId = kWeatherViewId;
    auto* m = o->AddComponent<WeatherManager>();
    m->view = view;
    m->Weathers = LoadWeathers(e);
    GameObject* probeObj = e.CreateObject("SkyProbe", o);
    probeObj->transform().SetLocalPosition({0.f, 40.f, 0.f});
    auto* probe = probeObj->AddComponent<ReflectionProbe>();
    probe->SetResolution(kProbeResolution);
    // The probe refreshes only when code asks for it and starts disabled.
    probe->refreshMode = ReflectionProbeRefreshMode::ViaScripting;
    probe->cullingMask = 0;  // the sky alone
    probe->SetEnabled(false);
    m->SkyProbe = probe;
    // Rain and leaves hang under this separate object and not under the manager, so they move with
    // the followed target while the manager and its probe stay put.
    GameObject* around = e.CreateObject("AroundThePlayer");
    around->AddComponent<FollowTarget>();
    auto* look = o->AddComponent<WeatherLook>();
    Rain(e, around, *look);
    m->FoliageEffect = Leaves(e, around);
    SpeedLeaves(e, m->FoliageEffect.Get());
    // Each paved material is stored with the glossiness it has at this moment, as its dry value.
    // This must run before anything wets the roads, or the wet value would be taken for the dry
    // one.
    for (const auto& mat : MapDressing::PavedLooks(e))
        if (mat) look->WetMaterials.push_back({mat, mat->GetFloat("_Glossiness")});
    const auto facades = MapDressing::FacadeLooks(e);
    // Stops at the shorter of the two lists, so an extra facade gets no night texture and an extra
    // texture is not loaded.
    for (size_t i = 0; i < facades.size() && i < std::size(kNightWindows); ++i)
        m->BuildMaterials.push_back({facades[i], Resources::Of(e).LoadTexture(kNightWindows[i])});
    o->SetActive(true);
    return m;
}

}  // namespace smk::WeatherContent
