/*
 * Turns a slot number into the scene's look and a captured sky reflection. A request enters at
 * SetupWeather, which applies it directly offline or has the room's master send it; both ways end
 * in RPC_SetupWeather. That sets light, sky and materials and asks for the Capture routine, which
 * holds canChangeWeather false over its waits and ends in FinishCapture, where OnWeatherChange is
 * raised. A player car's spawn enters at the capture alone, so listeners can hear the event again
 * with the slot unchanged.
 */
#include "environment/WeatherManager.h"

#include <chrono>
#include <variant>

#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/Light.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Material.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/store/ISavedStore.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

namespace keys = SavedStateKeys;

// Null in a scene without a manager, so readers must test it.
WeatherManager* WeatherManager::Instance = nullptr;

void WeatherManager::Awake() {
    Instance = this;
    clouds_.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (NetworkView* v = view.Get()) v->On(kSetupWeatherRpc, [this](const RoomRpc& rpc) { ReceiveSetupWeather(rpc); });
}

void WeatherManager::Start() {
    if (GameplaySceneManager* m = GameplaySceneManager::Instance) {
        sceneManager_ = m;
        spawnSub_ = m->OnPlayerCarSpawn.Subscribe([this] { RenderBasereflection(); });
    }
    StartRoutine(SetupAtStart());
}

void WeatherManager::OnDestroy() {
    if (GameplaySceneManager* m = sceneManager_.Get()) m->OnPlayerCarSpawn.Unsubscribe(spawnSub_);
    // Cleared only if it is still this object, since another manager's Awake may already have
    // replaced it.
    if (Instance == this) Instance = nullptr;
}

Routine WeatherManager::SetupAtStart() {
    co_await WaitForEndOfFrame();
    if (!FixedIndex) {
        const ISavedStore* s = engine().services().Get<ISavedStore>();
        // The stored number is not checked here, so weatherIndex may name no slot even after
        // RPC_SetupWeather rejects it; that is why readers ask HasSlot first.
        weatherIndex = s ? s->GetInt(keys::kWeather, keys::kWeatherDefault) : keys::kWeatherDefault;
    }
    SetupWeather(weatherIndex);
}

bool WeatherManager::Online() const {
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    return s && s->GetBool(keys::kInternetConnectionActive, keys::kInternetConnectionActiveDefault);
}

// Online, a machine that is not the master returns without applying anything and changes its
// weather only when the master's call arrives.
void WeatherManager::SetupWeather(int i) {
    if (!canChangeWeather) {
        engine().log().Info("Weather request dropped: the sky capture is still running");
        return;
    }
    if (!Online()) {
        RPC_SetupWeather(i);
        return;
    }
    const IRoomClient* rooms = engine().services().Get<IRoomClient>();
    if (!rooms || !rooms->IsMasterClient()) return;  // the master's call will come
    if (const NetworkView* v = view.Get())
        v->Rpc(kSetupWeatherRpc, RpcTarget::AllBuffered, {RpcValue{static_cast<int32_t>(i)}});
}

void WeatherManager::ReceiveSetupWeather(const RoomRpc& rpc) {
    // Only the room's master decides the weather; the server stamps who sent the call.
    const IRoomClient* rooms = engine().services().Get<IRoomClient>();
    if (!rooms || !rooms->IsFromMaster(rpc)) {
        engine().log().Warning("Weather call ignored: it did not come from the room's master");
        return;
    }
    // The type is tested before std::get, which would throw on any other alternative.
    if (rpc.params.size() != 1 || !std::holds_alternative<int32_t>(rpc.params[0])) {
        engine().log().Warning("Weather call ignored: it does not carry one slot number");
        return;
    }
    RPC_SetupWeather(std::get<int32_t>(rpc.params[0]));
}

// Precondition: HasSlot(weatherIndex) is true, as the index is not checked here.
const WeatherManager::Weather& WeatherManager::GetActualWeather() const {
    return Weathers[static_cast<size_t>(weatherIndex)];
}

// Does not look at canChangeWeather, so a room call arriving during a capture still changes the
// look; no second capture starts, and the running one finishes with the new slot.
void WeatherManager::RPC_SetupWeather(int Index) {
    // A slot the scene has no weather for would read past the list; the scene keeps its look.
    if (!HasSlot(Index)) {
        engine().log().Warning("Weather slot " + std::to_string(Index) + " is not authored in this scene");
        return;
    }
    weatherIndex = Index;
    const Weather& w = Weathers[static_cast<size_t>(Index)];
    ApplySun(w);
    ApplySky(Index);
    ApplyAmbientAndFog(w);
    RenderBasereflection();
    if (GameObject* f = FoliageEffect.Get()) f->SetActive(w.UseFoliage);
    // Read only after ApplyAmbientAndFog has set this weather's ambient light; earlier it would
    // still be the previous weather's colour.
    const Color ambient = RenderSettings::Of(engine()).ambientSkyColor;
    for (const auto& m : AlphaMaterials)
        if (m && m->HasProperty("_Color")) m->SetColor("_Color", ambient);
    if (GameObject* c = SunshaftCaster.Get()) c->transform().SetLocalPosition(w.SunShaftLocalPosition);
}

void WeatherManager::ApplySun(const Weather& w) {
    // The same lookup as SceneSunColor, so the particle tints read the very light that is coloured
    // here.
    Light* sun = RenderSettings::Of(engine()).sun.Get();
    if (!sun) sun = RenderRegistry::Of(engine()).sun();
    if (!sun) return;
    sun->transform().SetEulerAngles(w.SunRotation);
    sun->color = w.SunColor;
    sun->intensity = w.SunIntensity;
}

void WeatherManager::ApplySky(int slot) {
    auto& rs = RenderSettings::Of(engine());
    // Slot 3 loads "Skies/Mobile/3".
    rs.skybox = Resources::Of(engine()).LoadMaterial(kSkyPathPrefix + std::to_string(slot));
    if (!rs.skybox) return;
    // Drawn on each machine for itself, so the clouds differ between players.
    Random& r = clouds_;
    if (rs.skybox->HasProperty("_CloudsDensity")) rs.skybox->SetFloat("_CloudsDensity", r.Range(kCloudsDensityMin, kCloudsDensityMax));
    if (rs.skybox->HasProperty("_CloudsScale")) rs.skybox->SetFloat("_CloudsScale", r.Range(kCloudsScaleMin, kCloudsScaleMax));
    if (rs.skybox->HasProperty("_timeScale")) rs.skybox->SetFloat("_timeScale", r.Range(kCloudsTimeScaleMin, kCloudsTimeScaleMax));
}

void WeatherManager::ApplyAmbientAndFog(const Weather& w) {
    auto& rs = RenderSettings::Of(engine());
    rs.SetAmbientLight(w.AmbientColor);
    rs.fogColor = w.FogColor;
    rs.fogEndDistance = w.UseFoggyWeather ? kFoggyFogEnd : kFogEnd;
    rs.fogStartDistance = kFogStart;
}

void WeatherManager::RenderBasereflection() {
    if (canChangeWeather) StartRoutine(Capture());
}

// The three timed waits add up to 1.0 second after the end of the frame, and SetupWeather drops
// requests throughout.
Routine WeatherManager::Capture() {
    canChangeWeather = false;
    ReflectionProbe* probe = SkyProbe.Get();
    if (probe) probe->SetEnabled(true);
    co_await WaitForEndOfFrame();
    // Looked up again after each wait, because the probe may have been destroyed while the routine
    // was suspended.
    probe = SkyProbe.Get();
    if (probe) probe->RenderProbe();
    co_await WaitForSeconds(kCaptureRenderWait);
    auto& rs = RenderSettings::Of(engine());
    probe = SkyProbe.Get();
    const int size = probe ? probe->resolution() : ReflectionProbe::kDefaultResolution;
    auto cube = std::make_shared<CubeTexture>("WeatherReflection", size);
    // The settings share ownership of the cube, so the faces copied in later show up without
    // assigning it again.
    rs.customReflection = cube;
    rs.defaultReflectionMode = DefaultReflectionMode::Custom;
    co_await WaitForSeconds(kCaptureCubeWait);
    probe = SkyProbe.Get();
    // Faces are copied only between equal sizes; with no probe or no texture the cube stays as it
    // was created.
    if (probe && probe->texture() && probe->texture()->size() == cube->size())
        for (int f = 0; f < 6; ++f) cube->face(f) = probe->texture()->face(f);
    co_await WaitForSeconds(kCaptureCopyWait);
    FinishCapture();
}

void WeatherManager::FinishCapture() {
    if (ReflectionProbe* probe = SkyProbe.Get()) probe->SetEnabled(false);
    const auto& rs = RenderSettings::Of(engine());
    // Reads the slot as it stands now, not as it was when the capture began.
    const bool emission = HasSlot(weatherIndex) && GetActualWeather().UseMaterialEmission;
    for (const BuildMaterial& b : BuildMaterials) {
        if (!b.mat) continue;
        // A null map takes the previous night's lit windows away again by day.
        if (b.mat->HasProperty("_EmissionMap")) b.mat->SetTexture("_EmissionMap", emission ? b.EmiMap : nullptr);
        if (b.mat->HasProperty("_Cube")) b.mat->SetCube("_Cube", rs.customReflection);
    }
    // Set before the event is raised, so a listener can ask for another weather from inside its
    // handler.
    canChangeWeather = true;
    // The vehicle package's cars take their low beams from this flag when it changes.
    VehicleSettings::Of(engine()).SetWeatherHeadlights(IsNight());
    OnWeatherChange.Invoke();
}

}  // namespace smk
