/*
 * Turns a collider entering the trigger into a repair of the car it belongs to, a count and at
 * most one sound.
 */
#include "vehicle/RepairStation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

CarController* RepairStation::CarOf(Collider& collider) {
    // The attached rigidbody is tried first; the collider's parents serve when there is no body or
    // it carries no controller.
    if (Rigidbody* rb = collider.attachedRigidbody()) {
        if (CarController* car = rb->GetComponent<CarController>()) return car;
    }
    return collider.GetComponentInParent<CarController>();
}

void RepairStation::OnTriggerEnter(Collider& other) {
    CarController* car = CarOf(other);
    if (!car) return;
    car->Repair();
    // Counted before the sound is chosen, so a silent station still counts its repairs.
    ++repairs_;
    AudioSource* s = source.Get();
    if (!s) s = GetComponent<AudioSource>();
    if (!s) return;
    // The station's clip wins over the package's; with neither, the source's own clip plays.
    const std::shared_ptr<AudioClip> clip = repairClip ? repairClip : VehicleSettings::Of(engine()).repairClip;
    if (clip) {
        s->PlayOneShot(clip);
    } else if (s->clip()) {
        s->Play();
    }
}

}  // namespace smk
