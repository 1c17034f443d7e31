/*
 * Goes through the registry's vehicles each frame, leaving out the player's own, and keeps a
 * count, a list of paint colours and the distance covered by the first one found. Awake publishes
 * these through callbacks that read the fields when asked, so a reader gets the values of the
 * latest Update.
 */
#include "content/OtherCarsWatch.h"

#include <cstdio>

#include "appearance/SetMaterialsCubemap.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void OtherCarsWatch::Awake() {
    engine().inspector().Publish("drive.otherCars", this, [this] { return InspectValue{static_cast<long long>(others_)}; });
    engine().inspector().Publish("drive.otherCarTravel", this, [this] { return InspectValue{travel_}; });
    engine().inspector().Publish("drive.otherCarPaints", this, [this] { return InspectValue{paints_}; });
}

namespace {
// The body colour a car's paint shows (its first material with flakes) as "r,g,b".
std::string PaintOf(const CarController& car) {
    const auto* paint = car.GetComponent<SetMaterialsCubemap>();
    if (!paint) return "-";
    for (MeshRenderer* r : paint->getMeshRenders())
        for (const auto& m : r->sharedMaterials())
            if (m && m->HasProperty("_FlakeTex")) {
                const Color c = m->GetColor("_Color");
                char text[48];
                std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f", c.r, c.g, c.b);
                return text;
            }
    return "-";
}
}  // namespace

void OtherCarsWatch::Update() {
    VehicleRegistry& registry = VehicleRegistry::Of(engine());
    others_ = 0;
    paints_.clear();
    CarController* first = nullptr;
    for (CarController* car : registry.Vehicles()) {
        if (car == registry.playerVehicle()) continue;
        ++others_;
        paints_ += (paints_.empty() ? "" : " ") + PaintOf(*car);
        if (!first) first = car;
    }
    // With no other car about, the travel and the watched car stay as they were.
    if (!first) return;
    const Vector3 p = first->transform().position();
    // A different car starts again from its own position; otherwise the gap between the two cars
    // would count as travel.
    if (watched_.Get() != first) {
        watched_ = first;
        last_ = p;
        travel_ = 0.0;
        return;
    }
    // Adds up the path frame by frame: 3 m out and 3 m back make 6.
    travel_ += Vector3::Distance(p, last_);
    last_ = p;
}

}  // namespace smk
