#pragma once
// The catalogue name every car template carries; every per-car saved key and resource path is
// built from it.
#include <string>

#include "engine/core/Component.h"

namespace smk {

class CarNameHolder : public Component {
public:
    // The child object that holds the car's wipers (it carries the wipers' behaviour).
    static constexpr const char* kWipersObjectName = "Wipers";

    std::string CarName;

    // Hides the car's wiper object, if it has one.
    void DisableWipers();
};

}  // namespace smk
