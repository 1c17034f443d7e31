#include "stunts/StartEventTrigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "stunts/EventManager.h"
#include "vehicle/CarController.h"

namespace smk {

namespace {
GameObject& Root(GameObject& g) {
    GameObject* at = &g;
    while (at->parent()) at = at->parent();
    return *at;
}
}  // namespace

void StartEventTrigger::Arm() {
    armed_ = true;
    gameObject().SetActive(true);
}

void StartEventTrigger::OnTriggerEnter(Collider& other) {
    if (!armed_) return;
    GameObject& root = Root(other.gameObject());
    // A car of the vehicle package is a car with a controller at its root (under a container, the
    // controller's object itself).
    const bool car = root.GetComponent<CarController>() || other.gameObject().GetComponentInParent<CarController>();
    if (!car) return;
    GameObject* event = Event.Get();
    if (!event) return;
    armed_ = false;
    ++fired_;
    if (auto* manager = event->GetComponent<EventManager>()) manager->Trigger = this;
    event->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace smk
