#pragma once
// The driver of a traffic car: full throttle along the waypoint network at a low random top
// speed. A knock from the player's car or from another traffic car ends its drive (top speed 0,
// engine silent) until the spawner puts it back on the network.
#include "ai/RouteFollower.h"

namespace smk {

class CarAI : public RouteFollower {
public:
    static constexpr float kMinSpeed = 20.f;  // km/h
    static constexpr float kMaxSpeed = 30.f;

    void ResetMaxSpeed() override;
    void MoveVehicle();
    bool crashed() const;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace smk
