// The physics step of a drive: 20 car-sized bodies on a 500,000-triangle map, each casting four
// wheel-length rays a step, as the vehicle package's ray-cast wheels will. The figure to watch is the
// mean time of one fixed step (FixedUpdate with the rays, the Bullet step, write-back and calls).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace smk {
namespace {

constexpr double kStep = 0.02;
// 500 × 500 quads of 4 m: two kilometres square, 500,000 triangles.
constexpr int kGridQuads = 500;
constexpr float kCell = 4.0f;
constexpr int kBodies = 20;
constexpr int kRaysPerBody = 4;
constexpr float kRayLength = 1.5f;
constexpr float kCarMass = 1200.0f;
const Vector3 kCarSize{1.8f, 1.2f, 4.2f};
// The cars are pushed to and fro so they keep crossing fresh triangles.
constexpr float kPushAcceleration = 4.0f;
constexpr int kStepsPerSwing = 150;
constexpr float kLaneHalf = 6.0f;  // metres each way; the lanes are 12 and 15 m apart

float Height(float x, float z) {
    return 2.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.4f * std::sin(x * 0.3f + z * 0.2f);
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
            const int a = i * n + k;  // (x, z)
            const int b = a + 1;      // (x, z + 1)
            const int c = a + n;      // (x + 1, z)
            const int d = c + 1;
            // Clockwise seen from above, so the faces look up.
            t.insert(t.end(), {a, b, d, a, d, c});
        }
    }
    return std::make_shared<PhysicsMesh>(std::move(v), std::move(t));
}

constexpr int kMapLayer = 8;
constexpr int kCarLayer = 9;

// A car stand-in on ray-cast wheels, the way the vehicle package carries its cars: every fixed step a
// ray goes down from each corner of the body against the map's layer, and a spring-damper at the hit
// holds the body up. A push drives it to and fro so it keeps crossing fresh triangles.
class RayCar : public Component {
public:
    static constexpr float kRestLength = 1.0f;
    static constexpr float kStiffness = 6000.0f;  // N/m per wheel: a 1.2 t car rides about 0.5 m up
    static constexpr float kDamping = 2500.0f;    // N·s/m per wheel

    explicit RayCar(bool springs) : springs_(springs) {}

    void FixedUpdate() override {
        PhysicsWorld& world = PhysicsWorld::Of(engine());
        Rigidbody* rb = GetComponent<Rigidbody>();
        const Transform& t = transform();
        const Vector3 up = t.up();
        const Vector3 corners[kRaysPerBody] = {{-0.8f, -0.6f, 1.6f}, {0.8f, -0.6f, 1.6f}, {-0.8f, -0.6f, -1.6f}, {0.8f, -0.6f, -1.6f}};
        for (const Vector3& corner : corners) {
            const Vector3 from = t.TransformPoint(corner);
            const auto start = std::chrono::steady_clock::now();
            auto hit = world.Raycast(from, -up, kRayLength, LayerMask::FromLayer(kMapLayer));
            rayTime += std::chrono::steady_clock::now() - start;
            if (!hit) continue;
            ++hits;
            if (!springs_) continue;
            const float compression = kRestLength - hit->distance;
            if (compression <= 0.0f) continue;
            const float closing = Vector3::Dot(rb->GetPointVelocity(from), up);
            rb->AddForceAtPosition(up * (kStiffness * compression - kDamping * closing), from);
        }
        // Drive to one end of the car's lane, then to the other, so it never wanders off the map.
        const bool outward = (engine().time().frameCount() / kStepsPerSwing) % 2 == 0;
        const Vector3 target = home + Vector3{0.0f, 0.0f, outward ? kLaneHalf : -kLaneHalf};
        Vector3 toward = target - t.position();
        toward.y = 0.0f;
        rb->AddForce(toward.Normalized() * kPushAcceleration, ForceMode::Acceleration);
    }
    int64_t hits = 0;
    std::chrono::steady_clock::duration rayTime{};
    Vector3 home;

private:
    bool springs_;
};

// The map and 20 cars, settled. With springs the cars ride on their rays; without, they lie and
// slide on the map with their bodies in contact with its triangles (the worst case: a pile-up).
struct Drive {
    explicit Drive(bool springs) : engine({1, false}) {
        GameObject* map = engine.CreateObject("Map");
        map->SetLayer(kMapLayer);
        map->AddComponent<MeshCollider>()->SetSharedMesh(MapMesh());
        for (int i = 0; i < kBodies; ++i) {
            GameObject* car = engine.CreateObject("Car");
            car->SetLayer(kCarLayer);
            const float x = static_cast<float>(i % 5) * 12.0f - 24.0f;
            const float z = static_cast<float>(i / 5) * 15.0f - 22.0f;
            car->transform().SetPosition({x, Height(x, z) + (springs ? 1.3f : 0.8f), z});
            car->AddComponent<BoxCollider>()->SetSize(kCarSize);
            Rigidbody* rb = car->AddComponent<Rigidbody>();
            rb->SetMass(kCarMass);
            rb->SetSleepThreshold(0.0f);  // cars never doze off mid-drive
            cars.push_back(car->AddComponent<RayCar>(springs));
            cars.back()->home = {x, 0.0f, z};
        }
        engine.Step(kStepsPerSwing, kStep);  // settle on the map
        for (RayCar* c : cars) {
            c->hits = 0;
            c->rayTime = {};
        }
    }
    double HitShare() {
        int64_t hits = 0;
        for (RayCar* c : cars) hits += c->hits;
        return static_cast<double>(hits) / static_cast<double>(stepsMeasured * kBodies * kRaysPerBody);
    }
    // Microseconds per step spent in the 80 ray casts.
    double RayMicrosPerStep() {
        std::chrono::steady_clock::duration total{};
        for (RayCar* c : cars) total += c->rayTime;
        return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(stepsMeasured);
    }
    Engine engine;
    std::vector<RayCar*> cars;
    int64_t stepsMeasured = 0;
};

// One whole fixed step of the drive: the cars' FixedUpdate with their 80 rays and spring forces,
// then the world's step with write-back and contact calls.
void BM_DriveStep(benchmark::State& state) {
    Drive drive(true);
    for (auto _ : state) {
        drive.engine.Frame(kStep);
        ++drive.stepsMeasured;
    }
    state.counters["ray_hit_share"] = drive.HitShare();
    state.counters["rays_us"] = drive.RayMicrosPerStep();
}
BENCHMARK(BM_DriveStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same with every body lying on the map, each in contact with its triangles.
void BM_PileUpStep(benchmark::State& state) {
    Drive drive(false);
    for (auto _ : state) {
        drive.engine.Frame(kStep);
        ++drive.stepsMeasured;
    }
    state.counters["ray_hit_share"] = drive.HitShare();
    state.counters["rays_us"] = drive.RayMicrosPerStep();
}
BENCHMARK(BM_PileUpStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The 80 rays alone, against the same map and riding cars.
void BM_EightyRays(benchmark::State& state) {
    Drive drive(true);
    PhysicsWorld& world = PhysicsWorld::Of(drive.engine);
    for (auto _ : state) {
        for (RayCar* c : drive.cars) {
            const Transform& t = c->transform();
            for (int r = 0; r < kRaysPerBody; ++r) {
                const Vector3 corner{r % 2 ? 0.8f : -0.8f, -0.6f, r < 2 ? 1.6f : -1.6f};
                benchmark::DoNotOptimize(world.Raycast(t.TransformPoint(corner), -t.up(), kRayLength,
                                                       LayerMask::FromLayer(kMapLayer)));
            }
        }
    }
}
BENCHMARK(BM_EightyRays)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The world's step alone (no rays, no forces) with the cars lying on the map: the narrow phase of
// 20 boxes against the triangles under them.
void BM_PileUpWorldStepOnly(benchmark::State& state) {
    Drive drive(false);
    PhysicsWorld& world = PhysicsWorld::Of(drive.engine);
    for (auto _ : state) world.Simulate(static_cast<float>(kStep));
}
BENCHMARK(BM_PileUpWorldStepOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace smk
