/*
 * Moves its object round a closed circuit at constant speed and counts laps and metres.
 * FixedUpdate raises the lap count, and the routine begun in Start waits for that and logs it.
 * With fewer than two way points nothing moves.
 */
#include "content/DemoTour.h"

#include "engine/core/Engine.h"
#include "engine/math/NumberFormat.h"

namespace smk {

void DemoTour::Awake() {
    engine().inspector().Publish("car.position", this, [this] { return InspectValue{transform().position()}; });
    engine().inspector().Publish("car.speed", this, [this] { return InspectValue{static_cast<double>(speed * 3.6f)}; });
    engine().inspector().Publish("demo.laps", this, [this] { return InspectValue{static_cast<long long>(laps_)}; });
    engine().inspector().Publish("demo.distance", this, [this] { return InspectValue{static_cast<double>(distance_)}; });
}

void DemoTour::Start() {
    if (wayPoints.size() < 2) return;
    transform().SetPosition(wayPoints[0]);
    StartRoutine(ReportEachLap());
}

void DemoTour::FixedUpdate() {
    if (wayPoints.size() < 2) return;
    float budget = speed * engine().time().fixedDeltaTime();
    // Distance left over at a way point is spent on the next leg: of a 0.4 m step with 0.1 m to
    // go, 0.3 m carries on.
    while (budget > 0.f) {
        Vector3 pos = transform().position();
        Vector3 target = wayPoints[next_];
        float left = Vector3::Distance(pos, target);
        if (left > budget) {
            Vector3 dir = (target - pos).Normalized();
            transform().SetPosition(pos + dir * budget);
            transform().LookAt(target);
            distance_ += budget;
            break;
        }
        transform().SetPosition(target);
        distance_ += left;
        budget -= left;
        next_ = (next_ + 1) % wayPoints.size();
        // With four points the target runs 1, 2, 3, 0, 1, so it returns to 1 just as point 0 is
        // reached.
        if (next_ == 1) ++laps_;
    }
}

Routine DemoTour::ReportEachLap() {
    for (;;) {
        co_await WaitUntil([this] { return laps_ > reportedLaps_; });
        reportedLaps_ = laps_;
        engine().log().Info("Demo car finished lap " + std::to_string(laps_) + " after " +
                            FormatN0(static_cast<long long>(distance_)) + " m");
    }
}

}  // namespace smk
