/*
 * Brings a car's saved livery onto its model, either directly or by way of the room. Start reads
 * the livery into Values. Offline it is applied at once; online the owner sends it as a call, and
 * the handler registered in Awake paints the car on each machine that accepts it, the owner's
 * included. Both ways end in Apply, a routine that spreads the work over several frames. Awake and
 * the steps read the references that Setup and GetView fill, and skip their work when one is
 * empty.
 */
#include "appearance/CarLiveryLoader.h"

#include "appearance/CarLiveryKeys.h"
#include "appearance/CarLiveryPaint.h"
#include "appearance/SetMaterialsCubemap.h"
#include "appearance/VehicleDirtManager.h"
#include "core/CarNameHolder.h"
#include "core/IDrivingSceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "environment/ParticlesAmbientAndCustomization.h"
#include "menu/GameData.h"
#include "vehicle/CarExhaust.h"

namespace smk {

namespace {

// Alpha is dropped here and put back as 1 by Opaque, so a colour travels as three floats.
Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Color Opaque(const Vector3& v) { return {v.x, v.y, v.z, 1.0f}; }

// Null when entry i holds another type. The index itself is not checked, so the caller has to test
// the size first.
template <class T> const T* As(const std::vector<RpcValue>& p, size_t i) { return std::get_if<T>(&p[i]); }

}  // namespace

// ---- the call's values ----

CarLiveryLoader::Values CarLiveryLoader::Values::From(const CarBodyColor& l, const std::string& driver) {
    Values v;
    v.carBodyColor = Rgb(l.carBodyColor);
    v.opaqueLevel = l.opaqueLevel;
    v.specularColor = Rgb(l.specularColor);
    v.reflectionColor = Rgb(l.reflectionColor);
    v.carGlassColor = Rgb(l.glassColor);
    // Rgb drops the alpha, and the glass is the one colour that needs its own, so it travels as a
    // separate value.
    v.carGlassOpaque = l.glassColor.a;
    v.carRimColor = Rgb(l.rimColor);
    v.carSmokeColor = Rgb(l.smokeColor);
    v.carNosFlameColor = Rgb(l.nosColor);
    v.carNeonColor = Rgb(l.neonColor);
    v.driverName = driver;
    v.metallicGlossyReflection = l.metallicGlossLevel;
    v.flakesLevel = l.flakeLevel;
    return v;
}

// The order is the format of the call: FromParameters reads by position, so a change here needs
// the same change there. The levels go out as int32_t because the reader accepts exactly that
// type.
std::vector<RpcValue> CarLiveryLoader::Values::ToParameters() const {
    return {carBodyColor,     int32_t{opaqueLevel}, specularColor,    reflectionColor, carGlassColor,
            carGlassOpaque,   carRimColor,          carSmokeColor,    carNosFlameColor, carNeonColor,
            driverName,       metallicGlossyReflection, int32_t{flakesLevel}};
}

std::optional<CarLiveryLoader::Values> CarLiveryLoader::Values::FromParameters(const std::vector<RpcValue>& p) {
    // Has to come before the reads below, which index the list without a bounds check.
    if (p.size() != kParameterCount) return std::nullopt;
    // Positions 1 and 5 are left out because they hold the opaque level and the glass alpha. The
    // array therefore runs ahead of the parameters: colours[4] is parameter 6, the rim.
    const Vector3* colours[] = {As<Vector3>(p, 0), As<Vector3>(p, 2), As<Vector3>(p, 3), As<Vector3>(p, 4),
                                As<Vector3>(p, 6), As<Vector3>(p, 7), As<Vector3>(p, 8), As<Vector3>(p, 9)};
    for (const Vector3* c : colours)
        if (!c) return std::nullopt;
    const auto* opaque = As<int32_t>(p, 1);
    const auto* glassAlpha = As<float>(p, 5);
    const auto* driver = As<std::string>(p, 10);
    const auto* metallic = As<float>(p, 11);
    const auto* flakes = As<int32_t>(p, 12);
    // One value of the wrong type rejects the whole call, so a half-read livery never reaches the
    // car.
    if (!opaque || !glassAlpha || !driver || !metallic || !flakes) return std::nullopt;
    Values v;
    v.carBodyColor = *colours[0];
    v.opaqueLevel = *opaque;
    v.specularColor = *colours[1];
    v.reflectionColor = *colours[2];
    v.carGlassColor = *colours[3];
    v.carGlassOpaque = *glassAlpha;
    v.carRimColor = *colours[4];
    v.carSmokeColor = *colours[5];
    v.carNosFlameColor = *colours[6];
    v.carNeonColor = *colours[7];
    v.driverName = *driver;
    v.metallicGlossyReflection = *metallic;
    v.flakesLevel = *flakes;
    return v;
}

// ---- authoring ----

void CarLiveryLoader::Setup() {
    materialManager = GetComponent<SetMaterialsCubemap>();
    dirtManager = GetComponent<VehicleDirtManager>();
}

void CarLiveryLoader::GetView() { view = GetComponent<NetworkView>(); }

float CarLiveryLoader::returnOpaqueLevel(int i) { return CarLiveryPaint::DriveOpaqueLevel(i); }

float CarLiveryLoader::returnShininessLevel(int i) { return CarLiveryPaint::ShininessLevel(i); }

// ---- start ----

std::string CarLiveryLoader::CarName() const {
    // ReadSaved uses this name twice, to find the stock livery in the catalogue and as the prefix
    // of the saved keys. It is empty when the car has no CarNameHolder.
    const auto* holder = GetComponent<CarNameHolder>();
    return holder ? holder->CarName : std::string();
}

bool CarLiveryLoader::Online() const {
    // The driving scene's manager says whether the drive is online; without one (the menu,
    // tests) the car styles itself.
    const IDrivingSceneManager* scene = engine().FindObjectOfType<IDrivingSceneManager>();
    return scene && scene->GetMultiplayerActive();
}

CarLiveryLoader::Values CarLiveryLoader::ReadSaved() const {
    const std::string name = CarName();
    auto data = Resources::Of(engine()).LoadData<GameData>(GameData::kResourcePath);
    // The record's own defaults stand in when the catalogue is absent or has no cars.
    CarBodyColor stock;
    std::string driver;
    if (data && !data->CarList.empty()) {
        const int id = data->GetCarIdFromName(name);
        stock = data->CarList[static_cast<size_t>(id)].StockCarColor;
    }
    // The first listed driver is the default for a save that holds no driver name.
    if (data && !data->DriverList.empty()) driver = data->DriverList.front().DriverName;
    const ISavedStore* store = engine().services().Get<ISavedStore>();
    // Without a store there is nothing to lay over the stock livery, so that is what the car
    // shows.
    if (!store) return Values::From(stock, driver);
    return Values::From(CarLiveryKeys::Load(*store, name, stock), store->GetString(SavedStateKeys::kDriverName, driver));
}

void CarLiveryLoader::Awake() {
    // Registered before the first call can arrive: the room hands a late joiner the buffered call
    // right after it built the car.
    if (NetworkView* v = view.Get())
        v->On(kApplyRpc, [self = Ref<CarLiveryLoader>(this)](const RoomRpc& rpc) {
            // The Ref is tested on each call, as the component may be gone by the time one
            // arrives.
            if (CarLiveryLoader* l = self.Get()) l->RPC_ApplyCarBodyCustomization(rpc);
        });
}

void CarLiveryLoader::Start() {
    const Values saved = ReadSaved();
    if (!Online()) {
        ApplyCarBodyCustomization(saved);
        return;
    }
    NetworkView* v = view.Get();
    if (!v || !v->IsMine()) return;  // another player's car waits for its owner's call
    // The owner does not paint its car here: AllBuffered includes the sender, so its own handler
    // does that when the call comes back.
    if (!v->Rpc(kApplyRpc, RpcTarget::AllBuffered, saved.ToParameters()))
        engine().log().Info("The livery of car " + std::to_string(v->viewId) + " could not be sent to the room");
}

void CarLiveryLoader::RPC_ApplyCarBodyCustomization(const RoomRpc& rpc) {
    NetworkView* v = view.Get();
    // Ownership is settled before the values are decoded, and a call from anyone but the owner
    // leaves the car as it is.
    if (!v || !v->IsFromOwner(rpc)) {
        engine().log().Info("Ignored a livery for car " + std::to_string(rpc.viewId) + " from a player who does not own it");
        return;
    }
    const auto values = Values::FromParameters(rpc.params);
    if (!values) {
        engine().log().Info("Ignored a livery call for car " + std::to_string(rpc.viewId) + " with the wrong values");
        return;
    }
    ApplyCarBodyCustomization(*values);
}

void CarLiveryLoader::ApplyCarBodyCustomization(const Values& values) {
    ++runsStarted_;
    StartRoutine(Apply(values));
}

void CarLiveryLoader::OnDestroy() { Resources::Of(engine()).UnloadUnusedAssets(); }

// ---- the five steps ----

Routine CarLiveryLoader::Apply(Values v) {
    // The values come in by copy because the routine outlives its caller; a reference could dangle
    // after the first wait. stepsDone_ counts finished steps, so 3 means that paint, neon and
    // smoke are done but the driver's name is not yet stored.
    stepsDone_ = 0;
    co_await WaitForEndOfFrame();
    PaintStep(v);
    stepsDone_ = 1;
    co_await WaitForEndOfFrame();
    NeonStep(v);
    stepsDone_ = 2;
    co_await WaitForEndOfFrame();
    SmokeAndFlameStep(v);
    stepsDone_ = 3;
    co_await WaitForEndOfFrame();
    // The seated figure comes with the driver placer; until a car carries one, the name is kept.
    driverName_ = v.driverName;
    stepsDone_ = 4;
    co_await WaitForEndOfFrame();
    ReflectionAndDirtStep();
    stepsDone_ = 5;
}

void CarLiveryLoader::PaintStep(const Values& v) {
    SetMaterialsCubemap* paint = materialManager.Get();
    if (!paint) return;
    CarLiveryPaint::PaintValues p;
    p.body = Opaque(v.carBodyColor);
    p.specular = Opaque(v.specularColor);
    p.reflection = Opaque(v.reflectionColor);
    // Opacity and shininess both derive from the one opaqueLevel, so they cannot be set apart from
    // each other.
    p.opaque = returnOpaqueLevel(v.opaqueLevel);
    p.shininess = returnShininessLevel(v.opaqueLevel);
    p.metallic = v.metallicGlossyReflection;
    p.metallicConverter = CarLiveryPaint::kDriveMetallicConverter;
    // The flake level reaches the material as a texture, chosen by path, rather than as a number.
    p.flakes = Resources::Of(engine()).LoadTexture(CarLiveryPaint::FlakeTexturePath(v.flakesLevel));
    // The glass takes its transmitted alpha, where Opaque gives the other colours 1.
    p.glass = Color(v.carGlassColor.x, v.carGlassColor.y, v.carGlassColor.z, v.carGlassOpaque);
    p.rim = Opaque(v.carRimColor);
    CarLiveryPaint::PaintMaterials(paint->getMeshRenders(), p);
}

void CarLiveryLoader::NeonStep(const Values& v) {
    if (SetMaterialsCubemap* paint = materialManager.Get()) CarLiveryPaint::ApplyNeon(*paint, Opaque(v.carNeonColor));
}

void CarLiveryLoader::SmokeAndFlameStep(const Values& v) {
    // Both loops cover the car's children, so a car with several emitters or exhausts gets the
    // same colour on each.
    for (auto* smoke : gameObject().GetComponentsInChildren<ParticlesAmbientAndCustomization>(true))
        smoke->ApplyColor(Opaque(v.carSmokeColor));
    for (auto* exhaust : gameObject().GetComponentsInChildren<CarExhaust>(true))
        exhaust->boostFlameColor = Opaque(v.carNosFlameColor);
}

void CarLiveryLoader::ReflectionAndDirtStep() {
    // The two parts are independent: a car that lacks one component still gets the other's update.
    if (SetMaterialsCubemap* paint = materialManager.Get()) paint->SetMaterialCubemap();
    if (VehicleDirtManager* dirt = dirtManager.Get()) dirt->SetMaterialDirt();
}

}  // namespace smk
