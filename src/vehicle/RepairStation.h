#pragma once
// A repair station in the map: a trigger volume that repairs every car driving into it through
// its controller (which tells the car's damage and dirt to reset) and plays its sound.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class AudioClip;
class AudioSource;
class CarController;
class Collider;

class RepairStation : public Component {
public:
    Ref<AudioSource> source;
    // Played on `source`; the package's repair clip when unset.
    std::shared_ptr<AudioClip> repairClip;

    int repairs() const { return repairs_; }
    // The car a collider belongs to, or null.
    static CarController* CarOf(Collider& collider);

    void OnTriggerEnter(Collider& other) override;

private:
    int repairs_ = 0;
};

}  // namespace smk
