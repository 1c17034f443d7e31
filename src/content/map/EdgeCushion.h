#pragma once
// The soft edge of the open map. Over the berm inside the world's edge every car heading out is
// braked at its centre of mass just hard enough to stop it short of the barrier (a steady pull
// over the whole berm, not a hit), and then a soft, damped spring sends it back into the map,
// level and on its wheels: never stopped dead against the barrier, never held there. The barrier
// behind the berm only catches what the berm has not.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace smk {

class EdgeCushion : public Component {
public:
    static constexpr float kDefaultFrequency = 0.6f;     // rad/s of the spring that sends cars back
    static constexpr float kDefaultDampingRatio = 0.7f;  // on the way back: it comes out slowly
    // m short of the barrier a car's centre is stopped: its nose stays clear of it.
    static constexpr float kBarrierMargin = 5.0f;
    static constexpr float kMinRoom = 1.0f;              // m: the least room the brake counts on

    float halfSize = 1000.0f;  // m from the map's centre to the barrier's face
    float depth = 40.0f;       // m of the zone inside it
    float frequency = kDefaultFrequency;
    float dampingRatio = kDefaultDampingRatio;

    // The acceleration (m/s²) the edge gives a body at `position` moving at `velocity`.
    Vector3 Push(const Vector3& position, const Vector3& velocity) const;

    void FixedUpdate() override;

private:
    float AxisPush(float at, float speed) const;
};

}  // namespace smk
