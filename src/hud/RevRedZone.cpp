/*
 * Lays the red band on the rev dial, working only when the player car's maximum rpm differs from
 * the one last drawn.
 */
#include "hud/RevRedZone.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "hud/DashboardInputs.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void RevRedZone::LateUpdate() {
    const CarController* car = VehicleRegistry::Of(engine()).playerVehicle();
    // The stored value starts at -1, so the first car is drawn, and it is not updated while the
    // band is missing.
    if (!car || !band || car->maxEngineRPM() == shownFor_) return;
    shownFor_ = car->maxEngineRPM();
    // With a maximum of 8000 rpm the band starts at the 6000 rpm angle, counted from the zero
    // mark.
    const float from = (shownFor_ - DashboardInputs::kRedZoneRpm) / DashboardInputs::kRpmPerDegree;
    const float span = DashboardInputs::kRedZoneRpm / DashboardInputs::kRpmPerDegree;
    band->type = ImageType::Filled;
    band->fillMethod = FillMethod::Radial360;
    band->fillOrigin = FillOrigin::Top;
    band->fillClockwise = true;
    band->SetFillAmount(span / 360.0f);
    // Turned clockwise so the fill's start at the top lands where the band begins.
    band->transform().SetLocalEulerAngles({0.0f, 0.0f, -(kZeroMark + from)});
}

}  // namespace smk
