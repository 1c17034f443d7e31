/*
 * Steers a car at the route cursor's waypoint on each physics step, while the routine begun in
 * Start moves the cursor along. The top speed doubles as the crash state. A knock sets it to zero
 * until ResetMaxSpeed, which the snap onto the network ends with, draws a new one.
 */
#include "ai/CarAI.h"

#include "ai/VehiclePhysics.h"
#include "ai/Waypoint.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "vehicle/CarController.h"

namespace smk {

void CarAI::ResetMaxSpeed() {
    if (!carController) return;
    carController->Topspeed = engine().random().Range(kMinSpeed, kMaxSpeed);
    if (carController->engineSound) carController->engineSound->Play();
}

// A car without a controller does not read as crashed.
bool CarAI::crashed() const { return carController && carController->Topspeed <= 0.f; }

void CarAI::Start() {
    ResetMaxSpeed();
    StartCursor();
}

void CarAI::FixedUpdate() { MoveVehicle(); }

void CarAI::MoveVehicle() {
    if (Waypoint* target = TargetWaypoint()) DriveToward(target->transform().position());
}

void CarAI::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    if (!other || !carController) return;
    const bool playerCar = other->GetComponentInParent<CarController>() != nullptr;
    const bool trafficCar = other->GetComponentInParent<CarAI>() != nullptr;
    if (!playerCar && !trafficCar) return;
    carController->Topspeed = 0.f;
    if (carController->engineSound) carController->engineSound->Stop();
}

}  // namespace smk
