#pragma once
// Drives the demo car round a circuit of way points, so the headless demo shows the engine's
// clock, fixed steps and routines doing real work until the driving scene takes over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace smk {

class DemoTour : public Component {
public:
    std::vector<Vector3> wayPoints;
    float speed = 20.f;  // metres per second

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    int laps() const { return laps_; }
    float distance() const { return distance_; }

private:
    Routine ReportEachLap();
    size_t next_ = 1;
    int laps_ = 0;
    int reportedLaps_ = 0;
    float distance_ = 0.f;
};

}  // namespace smk
