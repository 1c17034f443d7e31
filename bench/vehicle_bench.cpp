// A drive of 20 player-type cars (the catalogue's car templates, with their wheels, lamps, sounds,
// effects and game components) on a 500,000-triangle map of rolling hills. Every car drifts round
// a circle of its own at 90 km/h, as a player would on a roundabout, so it keeps crossing fresh
// triangles and its tyres work at the limit.
// The figure to watch is the mean time of one fixed step of the whole engine frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/CarTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "vehicle/CarAIDriver.h"
#include "vehicle/CarController.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WaypointRoute.h"

namespace smk {
namespace {

constexpr double kStep = 0.02;
// 500 × 500 quads of 4 m: two kilometres square, 500,000 triangles.
constexpr int kGridQuads = 500;
constexpr float kCell = 4.0f;
constexpr int kCars = 20;
constexpr float kSpacing = 120.0f;      // metres between the circles' centres: no car meets another
constexpr float kCircleRadius = 40.0f;  // m each car drives round
constexpr float kCruise = 90.0f;        // km/h
constexpr float kSteerGain = 2.0f;      // steer per radian of heading error
constexpr int kSettleSteps = 250;

// Rolling country: hills of a few metres a hundred-odd metres apart, as the open map's roads
// climb and dip.
float Height(float x, float z) {
    return 2.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.3f * std::sin(x * 0.11f + z * 0.07f);
}

std::shared_ptr<PhysicsMesh> MapMesh() {
    const int n = kGridQuads + 1;
    const float half = kGridQuads * kCell * 0.5f;
    std::vector<Vector3> v;
    v.reserve(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            const float x = static_cast<float>(i) * kCell - half;
            const float z = static_cast<float>(k) * kCell - half;
            v.push_back({x, Height(x, z), z});
        }
    }
    std::vector<int> t;
    t.reserve(static_cast<size_t>(kGridQuads) * kGridQuads * 6);
    for (int i = 0; i < kGridQuads; ++i) {
        for (int k = 0; k < kGridQuads; ++k) {
            const int a = i * n + k;
            const int b = a + 1;
            const int c = a + n;
            const int d = c + 1;
            t.insert(t.end(), {a, b, d, a, d, c});  // clockwise from above: faces up
        }
    }
    return std::make_shared<PhysicsMesh>(std::move(v), std::move(t));
}

struct Drive {
    // With `ai`, every car is driven by an AI driver round a ring of way points on its circle
    // (rays on), instead of by the loop below.
    explicit Drive(bool ai = false) : engine({1, false}), byAi(ai) {
        CarTemplates::Register(engine);
        GameObject* map = engine.CreateObject("Map");
        auto* col = map->AddComponent<MeshCollider>();
        col->SetSharedMesh(MapMesh());
        col->SetSharedMaterial(VehicleSettings::Of(engine).asphaltMaterial);
        const std::vector<CarTemplates::CarModel> models = CarTemplates::Models();
        for (int i = 0; i < kCars; ++i) {
            const CarTemplates::CarModel& model = models[static_cast<size_t>(i) % models.size()];
            auto tpl = Resources::Of(engine).LoadTemplate(CarTemplates::kCarsFolder + model.name);
            const float x = static_cast<float>(i % 5) * kSpacing - 2.0f * kSpacing;
            const float z = static_cast<float>(i / 5) * kSpacing - 1.5f * kSpacing;
            GameObject* obj = tpl->Instantiate(engine, {x, Height(x, z) + 1.0f, z}, Quaternion::identity);
            CarController* car = obj->GetComponent<CarController>();
            cars.push_back(car);
            centres.push_back({x + kCircleRadius, 0.0f, z});
            if (ai) {
                AddAiDriver(*car, centres.back());
            } else {
                held.push_back(&HeldDriverInputs::On(*car));
            }
        }
        for (int s = 0; s < kSettleSteps; ++s) Frame();
    }
    // Each car is driven like a player going round a roundabout: aim along the circle (pulled
    // back onto it when off), hold the cruising speed.
    void AddAiDriver(CarController& car, const Vector3& centre) {
        constexpr int kPoints = 16;
        auto* route = engine.CreateObject("Route")->AddComponent<WaypointRoute>();
        for (int k = 0; k < kPoints; ++k) {
            // Clockwise from the car's start on the circle's west side, as the player loop drives.
            const float a = static_cast<float>(k) / kPoints * 2.0f * 3.14159265f;
            const float x = centre.x - kCircleRadius * std::cos(a);
            const float z = centre.z + kCircleRadius * std::sin(a);
            route->waypoints.push_back({x, Height(x, z), z});
        }
        auto* ai = car.gameObject().AddComponent<CarAIDriver>();
        ai->waypointsContainer = route;
        ai->currentWaypointIndex = 1;
        ai->maximumSpeed = kCruise;
    }
    void Frame() {
        if (byAi) {
            engine.Frame(kStep);
            return;
        }
        for (size_t i = 0; i < cars.size(); ++i) {
            CarController& car = *cars[i];
            Vector3 out = car.transform().position() - centres[i];
            out.y = 0.0f;
            const float off = out.Magnitude() - kCircleRadius;
            const Vector3 tangent = Vector3::Cross(Vector3::up, out.Normalized()) * -1.0f;
            const Vector3 aim = (tangent - out.Normalized() * (0.05f * off)).Normalized();
            Vector3 heading = car.transform().forward();
            heading.y = 0.0f;
            const float error = Vector3::SignedAngle(heading, aim, Vector3::up) * 0.0174533f;
            held[i]->value.steer = std::clamp(kSteerGain * error, -1.0f, 1.0f);
            held[i]->value.throttle = car.speed() < kCruise ? 1.0f : 0.0f;
        }
        engine.Frame(kStep);
    }
    double MeanDriftAngle() const {
        double sum = 0.0;
        for (const CarController* car : cars) sum += car->driftAngle();
        return sum / static_cast<double>(cars.size());
    }
    double MeanSpeed() const {
        double sum = 0.0;
        for (const CarController* car : cars) sum += car->speed();
        return sum / static_cast<double>(cars.size());
    }
    Engine engine;
    bool byAi = false;
    std::vector<CarController*> cars;
    std::vector<HeldDriverInputs*> held;
    std::vector<Vector3> centres;
};

// One whole engine frame holding one fixed step: the cars' FixedUpdate (drivetrain, 80 wheel rays,
// tyres, helpers), the world's step, and the frame's Update and LateUpdate (wheel poses, lamps,
// exhausts, particles, sounds).
void BM_TwentyCarsFixedStep(benchmark::State& state) {
    Drive drive;
    for (auto _ : state) drive.Frame();
    state.counters["mean_kmh"] = drive.MeanSpeed();
    state.counters["mean_drift_deg"] = drive.MeanDriftAngle();
}
BENCHMARK(BM_TwentyCarsFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same twenty cars, each driven by an AI driver round its circle (way points, corner speeds,
// five obstacle rays a step), against the map and each other.
void BM_TwentyAiCarsFixedStep(benchmark::State& state) {
    Drive drive(true);
    for (auto _ : state) drive.Frame();
    state.counters["mean_kmh"] = drive.MeanSpeed();
}
BENCHMARK(BM_TwentyAiCarsFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The cars' own physics-step work alone (drivetrain, wheel rays and tyres, helpers), without the
// world's step: the vehicle package's share of a step.
void BM_TwentyCarsControllersOnly(benchmark::State& state) {
    Drive drive;
    for (auto _ : state) {
        for (CarController* car : drive.cars) car->FixedUpdate();
    }
}
BENCHMARK(BM_TwentyCarsControllersOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace smk
