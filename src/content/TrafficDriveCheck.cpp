/*
 * Drives the player's car round a square of streets and samples the AI cars as the scene runs,
 * turning the samples into one set of figures per car. Run loads the scene, lets it settle, hands
 * the player's car to DriveLoop, then alternates stepping the engine with a Sample of each Watch.
 * A Watch carries the running sums and the previous sample's state, so samples must be taken in
 * time order. Table only formats what Run returned.
 */
#include "content/TrafficDriveCheck.h"

#include <algorithm>
#include <cstdio>

#include "ai/PoliceAI.h"
#include "ai/RouteFollower.h"
#include "ai/TrafficManager.h"
#include "ai/TrafficSystem.h"
#include "ai/VehiclePhysics.h"
#include "content/DrivingScene.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarAIDriver.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/WaypointRoute.h"

namespace smk::TrafficDriveCheck {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kSpawnWait = 10.0;  // s for the first spawn of the player and the AI cars
constexpr float kLoopHalf = 168.f;   // the town's second streets in from its edge
constexpr float kLoopStep = 42.f;    // m between the loop's points

struct Watch {
    AiCarFigures f;
    GameObject* car = nullptr;
    double speedSum = 0.0;
    int driving = 0;
    float stop = 0.f;
    bool wasCrashed = false;
    // Position at the previous sample. Run fills it before sampling starts, or the first Sample
    // would measure a jump from the default position.
    Vector3 last;
};

void DriveLoop(Engine& e, CarController& player) {
    GameObject* route = e.CreateObject("PlayerLoop");
    auto* points = route->AddComponent<WaypointRoute>();
    const Vector3 corners[4] = {{-kLoopHalf, 0, -kLoopHalf}, {-kLoopHalf, 0, kLoopHalf}, {kLoopHalf, 0, kLoopHalf},
                                {kLoopHalf, 0, -kLoopHalf}};
    for (int c = 0; c < 4; ++c) {
        const Vector3 a = corners[c], b = corners[(c + 1) % 4];
        const int n = static_cast<int>(Vector3::Distance(a, b) / kLoopStep);
        // The side's end point is left out because the next side begins with it. A side is 336 m,
        // so n is 336 / 42 = 8 and the loop has 32 points.
        for (int i = 0; i < n; ++i) points->waypoints.push_back(Vector3::Lerp(a, b, static_cast<float>(i) / n));
    }
    const Vector3 start = points->waypoints.front();
    Rigidbody* body = player.GetComponent<Rigidbody>();
    player.Halt();
    player.transform().SetPositionAndRotation(start + Vector3{0, 0.3f, 0}, Quaternion::LookRotation(Vector3::forward));
    // The body gets the same pose as the transform, so that physics carries on from the loop's
    // start and not from where the car stood.
    body->SetPosition(player.transform().position());
    body->SetRotation(player.transform().rotation());
    auto* driver = player.gameObject().AddComponent<CarAIDriver>();
    driver->waypointsContainer = points;
    driver->maximumSpeed = kLoopSpeed;
}

void Sample(Watch& w, float dt) {
    auto* drive = w.car->GetComponent<VehiclePhysics>();
    auto* body = w.car->GetComponent<Rigidbody>();
    const Vector3 p = w.car->transform().position();
    const bool crashed = drive->Topspeed <= 0.f;
    // Counted only on the change from driving to crashed, so a car that stays crashed over many
    // samples adds one.
    if (crashed && !w.wasCrashed) ++w.f.crashes;
    // A jump of more than a quarter of the spawn radius between two samples is taken as a move by
    // the spawner and not as driving.
    if (Vector3::Distance(p, w.last) > TrafficManager::kSpawnRadius / 4.f) ++w.f.replacements;
    w.wasCrashed = crashed;
    w.last = p;
    w.f.lowestY = std::min(w.f.lowestY, p.y);
    if (p.y < kBelowMapHeight) w.f.belowMap = true;
    const float speed = body->velocity().Magnitude() * VehiclePhysics::kMsToKmh;
    // Crashed samples stay out of the mean speed and end the current stop, but height and jumps
    // above are still recorded.
    if (crashed) {
        w.stop = 0.f;
        return;
    }
    w.speedSum += speed;
    ++w.driving;
    // Three slow samples in a row make 1.5 s; one sample at kStopSpeed or faster starts again from
    // zero.
    w.stop = speed < kStopSpeed ? w.stop + dt : 0.f;
    if (w.stop > w.f.longestStop) {
        w.f.longestStop = w.stop;
        w.f.stopX = p.x;
        w.f.stopZ = p.z;
    }
}
}  // namespace

std::vector<AiCarFigures> Run(Engine& e, double seconds) {
    e.scenes().LoadScene(scenes::kFreeRoamIndex);
    e.StepSeconds(kSpawnWait, kFrame);
    CarController* player = VehicleRegistry::Of(e).playerVehicle();
    TrafficSystem* net = TrafficSystem::Instance;
    if (!player || !net || !net->manager) return {};
    DriveLoop(e, *player);
    std::vector<Watch> watches;
    TrafficManager& m = *net->manager;
    for (size_t i = 0; i < m.TrafficVehiclesObjects.size(); ++i)
        watches.push_back({{"traffic " + std::to_string(i)}, m.TrafficVehiclesObjects[i].Get(), 0.0, 0, 0.f, false, {}});
    for (size_t i = 0; i < m.PoliceVehiclesObjects.size(); ++i)
        watches.push_back({{"police " + std::to_string(i)}, m.PoliceVehiclesObjects[i].Get(), 0.0, 0, 0.f, false, {}});
    // Dropped after naming, so each name keeps its slot number in the manager's list.
    std::erase_if(watches, [](const Watch& w) { return w.car == nullptr; });
    for (Watch& w : watches) w.last = w.car->transform().position();
    for (double t = 0.0; t < seconds; t += kSampleInterval) {
        e.StepSeconds(kSampleInterval, kFrame);
        for (Watch& w : watches) Sample(w, static_cast<float>(kSampleInterval));
    }
    std::vector<AiCarFigures> out;
    for (Watch& w : watches) {
        // A car that was crashed at every sample has no driving samples, and reports 0 without
        // dividing by zero.
        w.f.meanSpeed = w.driving > 0 ? static_cast<float>(w.speedSum / w.driving) : 0.f;
        out.push_back(w.f);
    }
    return out;
}

std::string Table(const std::vector<AiCarFigures>& figures) {
    std::string out = "car        mean km/h  longest stop s (where)     lowest y m  below map  crashes  re-placed\n";
    char line[160];
    for (const AiCarFigures& f : figures) {
        std::snprintf(line, sizeof line, "%-10s %9.1f  %14.1f (%5.0f,%5.0f)  %10.2f  %9s  %7d  %9d\n", f.name.c_str(),
                      f.meanSpeed, f.longestStop, f.stopX, f.stopZ, f.lowestY, f.belowMap ? "yes" : "no", f.crashes,
                      f.replacements);
        out += line;
    }
    return out;
}

}  // namespace smk::TrafficDriveCheck
