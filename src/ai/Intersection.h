#pragma once
// A junction of the traffic network as a trigger volume: it keeps which AI cars are inside and,
// for a traffic-light junction, which of its two light groups is red. Traffic and police cars do
// not read it; they drive through without stopping.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Collider;
class GameObject;
class Segment;

class Intersection : public Component {
public:
    enum class IntersectionType : int { STOP = 0, TRAFFIC_LIGHT = 1 };
    static constexpr const char* kVehicleTag = "AutonomousVehicle";

    IntersectionType intersectionType = IntersectionType::STOP;
    int id = 0;
    std::vector<Ref<Segment>> prioritySegments;
    std::vector<Ref<GameObject>> vehiclesInIntersection;
    float lightsDuration = 8.f;
    float orangeLightDuration = 2.f;
    std::vector<Ref<Segment>> lightsNbr1;
    std::vector<Ref<Segment>> lightsNbr2;
    std::vector<Ref<GameObject>> vehiclesQueue;
    int curLightRed = 1;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine SwitchLights();
};

}  // namespace smk
