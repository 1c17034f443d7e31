#pragma once
// The trigger volume of a race: the first car of the vehicle package to drive in (the player's,
// another player's in a room, an opponent of another race) switches the race's event object on,
// and the trigger switches itself off. Several colliders of that car, or several cars, in the same
// step start it once. The race arms it again once it has been run and cleaned up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Collider;
class GameObject;

class StartEventTrigger : public Component {
public:
    Ref<GameObject> Event;

    // Shows the trigger again, ready for the next car.
    void Arm();
    // Times the trigger started its event since the scene started.
    int fired() const { return fired_; }

    void OnTriggerEnter(Collider& other) override;

private:
    int fired_ = 0;
    bool armed_ = true;
};

}  // namespace smk
