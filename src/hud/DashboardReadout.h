#pragma once
// The dashboard's numbers: the speed in the chosen units, the gear ("R" backwards, "N" in neutral,
// else its number) and the units' name, written from the dashboard's values after they are read.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class DashboardInputs;
class Text;

class DashboardReadout : public Component {
public:
    Ref<DashboardInputs> dashboard;
    Ref<Text> speedText;
    Ref<Text> gearText;
    Ref<Text> unitText;

    // What the gear display shows for the dashboard's values.
    static std::string GearLabel(int direction, bool neutral, float gear);

    void LateUpdate() override;
};

}  // namespace smk
