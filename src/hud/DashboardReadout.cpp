/*
 * Formats the dashboard's fields as text in LateUpdate, after Update has refreshed them.
 */
#include "hud/DashboardReadout.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "hud/DashboardInputs.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

// Reverse wins over neutral. Forward gears count from 0, so gear 0 shows as "1".
std::string DashboardReadout::GearLabel(int direction, bool neutral, float gear) {
    if (direction < 0) return "R";
    if (neutral) return "N";
    return std::to_string(static_cast<int>(gear) + 1);
}

void DashboardReadout::LateUpdate() {
    const DashboardInputs* d = dashboard.Get();
    if (!d) return;
    const bool mph = VehicleSettings::Of(engine()).useMPH();
    const float shown = mph ? d->KMH * VehicleSettings::kMphPerKmh : d->KMH;
    // Driving backwards shows no minus sign, and the value is rounded, so 59.6 shows as 60.
    if (speedText) speedText->text = std::to_string(static_cast<int>(std::lround(std::fabs(shown))));
    if (gearText) gearText->text = GearLabel(d->direction, d->NGear, d->Gear);
    if (unitText) unitText->text = mph ? "MPH" : "KM/H";
}

}  // namespace smk
