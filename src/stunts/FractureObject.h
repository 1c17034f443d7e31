#pragma once
// On a car: its trigger, a little larger than the body, is what breaks the map's props. A prop it
// reaches breaks from the trigger's position, so its pieces are pushed away from the car.
#include "engine/core/Component.h"

namespace smk {

class FractureObject : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace smk
