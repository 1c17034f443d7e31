#pragma once
// What traffic and police cars share: the route cursor on the traffic network and the rules that
// move it, the snap onto the network near a point, and the steering toward a point. `CarAI` and
// `PoliceAI` are route followers that differ in their speed, their collisions and what they steer at.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class Transform;
class VehiclePhysics;
class Waypoint;

class RouteFollower : public Component {
public:
    static constexpr double kCheckInterval = 1.0;  // s between cursor checks
    static constexpr float kPlaceHeight = 1.f;      // m above the waypoint a car is put down
    static constexpr float kPlaceScatter = 5.f;     // m either way across and along
    static constexpr float kMinDirection = 1e-5f;
    // A car with drive that has crawled slower than kStuckSpeed this long (wedged against a house,
    // say) is stuck; the spawner puts it back on the network.
    static constexpr float kStuckSpeed = 3.f;  // km/h
    static constexpr float kStuckTime = 20.f;  // s
    // A waypoint behind the car within this many arrival radii has been passed.
    static constexpr float kPassedShare = 2.f;

    Ref<VehiclePhysics> carController;
    int waypointThresh = 6;  // m
    int curWp = 0;
    int curSeg = 0;

    // The cursor's waypoint, or null off the network.
    Waypoint* TargetWaypoint() const;
    // One cursor check: within the arrival radius of its waypoint (or just past it) the car moves
    // on to the next one, at a lane's end onto a next lane.
    void WaypointChecker();
    int GetNextSegmentId();
    // Snaps the car onto the network near `pos`, levelled and facing along the lane, and resets
    // its speed.
    void FindNeartestSegment(const Vector3& pos);
    // Authoring: the wheel set-up of the original traffic cars.
    void SetupWheelCollider();
    virtual void ResetMaxSpeed() = 0;
    // Seconds the car has been held up while it has drive (0 while it moves or has none).
    float stuckSeconds() const { return stuck_; }
    bool IsStuck() const { return stuck_ >= kStuckTime; }

    // The steering value toward `target`: the sideways part of the normalised direction in the
    // car's frame, clamped to [-1, 1].
    static float SteeringToward(const Transform& car, const Vector3& target);

protected:
    // Steers at `target` at full throttle up to the top speed.
    void DriveToward(const Vector3& target);
    void StartCursor();
    Routine WaypointCheckerProcess();

private:
    void PlaceAt(const Vector3& wp);
    void TrackProgress();

    float stuck_ = 0.f;
};

}  // namespace smk
