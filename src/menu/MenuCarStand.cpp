/*
 * Puts one car on the menu's stand. On start the name is resolved from the saved state, with the
 * first catalogue entry as the default, and handed to ShowCar, which swaps the old car for the
 * named menu model. When no model can be placed, BuildStandIn assembles one from procedural boxes
 * and cylinders, painted from the same catalogue.
 */
#include "menu/MenuCarStand.h"

#include <array>

#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "menu/GameData.h"

namespace smk {

namespace {
// The stand-in's proportions, in metres: a low coupé.
constexpr Vector3 kBodySize{1.9f, 0.55f, 4.3f};
// Heights are measured from the stand's origin: the body spans 0.62 ± 0.275, so 0.345 to 0.895 m,
// and the cabin starts at 1.13 - 0.24 = 0.89 m. That 5 mm overlap keeps a gap from showing between
// them, so change size and centre together.
constexpr Vector3 kBodyCentre{0.0f, 0.62f, 0.0f};
constexpr Vector3 kCabinSize{1.6f, 0.48f, 2.1f};
constexpr Vector3 kCabinCentre{0.0f, 1.13f, -0.25f};
constexpr float kWheelRadius = 0.36f;
constexpr float kWheelWidth = 0.28f;
// Track and base are half distances, used with both signs: the wheel centres lie 1.84 m apart
// across the car and 2.76 m along it.
constexpr float kWheelTrack = 0.92f;
constexpr float kWheelBase = 1.38f;
constexpr float kWheelSideways = 90.0f;  // degrees about z: a cylinder along y becomes an axle along x
constexpr Color kFallbackPaint{0.85f, 0.1f, 0.1f, 1.0f};
constexpr Color kGlass{0.06f, 0.07f, 0.1f, 1.0f};
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1.0f};

// Null when the catalogue is missing or holds no car of that exact name; BuildStandIn then uses
// the fallback paint.
const CarClass* FindCar(Engine& e, const std::string& name) {
    auto data = Resources::Of(e).LoadData<GameData>(GameData::kResourcePath);
    if (!data) return nullptr;
    for (const CarClass& c : data->CarList)
        if (c.CarName == name) return &c;
    return nullptr;
}

void AddPart(Engine& e, GameObject* parent, const std::string& name, Mesh mesh, const Vector3& at, const Vector3& euler,
             const Color& color) {
    GameObject* part = e.CreateObject(name, parent);
    part->transform().SetLocalPosition(at);
    part->transform().SetLocalEulerAngles(euler);
    part->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
    part->AddComponent<MeshRenderer>()->SetSharedMaterial(StandardShaders::Of(e).Lit(color, name));
}
}  // namespace

void MenuCarStand::Start() {
    if (showOnStart) ShowCar(SelectedCarName(engine()));
}

std::string MenuCarStand::SelectedCarName(Engine& engine) {
    std::string first;
    if (auto data = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath); data && !data->CarList.empty())
        first = data->CarList.front().CarName;
    // The saved name is not checked against the catalogue. Without a store the first car is used,
    // and with no catalogue either the result is an empty string.
    const auto* store = engine.services().Get<ISavedStore>();
    return store ? store->GetString(SavedStateKeys::kCarName, first) : first;
}

GameObject* MenuCarStand::ShowCar(const std::string& carName) {
    if (GameObject* old = car_.Get()) engine().Destroy(old);
    GameObject* parent = InstancePosition.Get() ? InstancePosition.Get() : &gameObject();
    standIn_ = false;
    GameObject* placed = nullptr;
    if (auto tpl = Resources::Of(engine()).LoadTemplate(kMenuVehiclesFolder + carName))
        placed = tpl->Instantiate(engine(), parent);
    if (!placed) {
        placed = BuildStandIn(carName, parent);
        standIn_ = true;
    }
    placed->transform().SetLocalPosition(Vector3::zero);
    placed->transform().SetLocalRotation(Quaternion::identity);
    car_ = placed;
    return placed;
}

GameObject* MenuCarStand::BuildStandIn(const std::string& carName, GameObject* parent) {
    Engine& e = engine();
    const CarClass* entry = FindCar(e, carName);
    Color paint = entry ? entry->StockCarColor.carBodyColor : kFallbackPaint;
    // Only the colour is taken from the catalogue; the body is always given full alpha.
    paint.a = 1.0f;
    Engine::BuildScope scope(e);
    GameObject* root = e.CreateObject(kStandInName, parent);
    AddPart(e, root, "Body", ProceduralMesh::Box(kBodySize), kBodyCentre, Vector3::zero, paint);
    AddPart(e, root, "Cabin", ProceduralMesh::Box(kCabinSize), kCabinCentre, Vector3::zero, kGlass);
    // Wheel centres are one radius above the origin, so the tyres just touch y = 0.
    const std::array<Vector3, 4> wheels{{{-kWheelTrack, kWheelRadius, kWheelBase},
                                         {kWheelTrack, kWheelRadius, kWheelBase},
                                         {-kWheelTrack, kWheelRadius, -kWheelBase},
                                         {kWheelTrack, kWheelRadius, -kWheelBase}}};
    for (size_t i = 0; i < wheels.size(); ++i)
        AddPart(e, root, "Wheel" + std::to_string(i), ProceduralMesh::Cylinder(kWheelRadius, kWheelWidth), wheels[i],
                {0.0f, 0.0f, kWheelSideways}, kTyre);
    return root;
}

}  // namespace smk
