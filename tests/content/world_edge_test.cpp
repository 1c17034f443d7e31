// The edge of the open map turns a car back: a fast car that runs into it is thrown back into the
// map by the berm and the barrier, never stopped dead or held against them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "car_test_scene.h"
#include "content/map/MapBuilder.h"
#include "content/map/MapGenerator.h"
#include "vehicle/HeldDriverInputs.h"

namespace smk {
namespace {

constexpr float kKmh = 1.0f / 3.6f;

struct EdgeRun {
    float deepest = 0.0f;       // m the car got past the berm's foot, toward the edge
    float awaySpeed = 0.0f;     // m/s back into the map, at its best after the hit
    float finalDistance = 0.0f; // m from the edge at the end
    bool escaped = false;       // ever beyond the edge
    float minUp = 1.0f;         // the lowest the car's up pointed (1 level, below 0 on its roof)
    float hardest = 0.0f;       // m/s² of the hardest change of horizontal speed in one step
};

// The open map as shipped with one catalogue car on it, driven by the test.
struct EdgeScene {
    EdgeScene(const char* carName, const Vector3& at, float yaw) : engine({1, false}) {
        test::UseShippedCars(engine, std::make_shared<MemorySavedStore>());
        std::string error;
        EXPECT_TRUE(MapBuilder::Load(engine, "open_map", data, error)) << error;
        MapBuilder::Build(engine, data);
        car = test::SpawnHeldPlayerCar(engine, carName, at, Quaternion::Euler(0.0f, yaw, 0.0f));
    }
    Engine engine;
    MapData data;
    CarController* car = nullptr;
};

// Drives the car at `kmh` straight at the northern edge (or at `angle` degrees to it), lets go of
// the pedals as it reaches the berm, and watches for `seconds`.
EdgeRun HitTheEdge(const char* carName, float kmh, float angle, double seconds) {
    using namespace car_test;
    const float edge = MapGenerator::kGroundHalfSize;
    EdgeScene scene(carName, {200.0f, 0.1f, edge - MapGenerator::kBermWidth - 60.0f}, angle);
    Engine& engine = scene.engine;
    CarController* car = scene.car;
    EdgeRun run;
    if (!car) {
        ADD_FAILURE() << "no car " << carName;
        return run;
    }
    engine.Step(50, kStep);
    car->rigidbody()->SetVelocity(car->transform().forward() * (kmh * kKmh));
    const float bermFoot = edge - MapGenerator::kBermWidth;
    for (int i = 0; i < seconds * kStepsPerSecond; ++i) {
        const float z = car->transform().position().z;
        HeldDriverInputs::On(*car).Set(z < bermFoot ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        const Vector3 before = car->rigidbody()->velocity();
        engine.Step(1, kStep);
        Vector3 change = car->rigidbody()->velocity() - before;
        change.y = 0.0f;  // how hard it is stopped, not the bumps of the ground
        run.hardest = std::max(run.hardest, change.Magnitude() / static_cast<float>(kStep));
        run.minUp = std::min(run.minUp, car->transform().up().y);
        run.deepest = std::max(run.deepest, car->transform().position().z - bermFoot);
        run.escaped = run.escaped || car->transform().position().z > edge;
        if (run.deepest > 0.0f) run.awaySpeed = std::max(run.awaySpeed, -car->rigidbody()->velocity().z);
    }
    run.finalDistance = edge - car->transform().position().z;
    return run;
}

struct EdgeCase {
    const char* car;
    float kmh;
    float angle;  // heading: 0 straight at the edge
};

class WorldEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WorldEdge, TurnsTheCarBackIntoTheMap) {
    const EdgeCase c = GetParam();
    const EdgeRun r = HitTheEdge(c.car, c.kmh, c.angle, 12.0);
    std::printf("%s at %.0f km/h, %.0f deg: %.1f m up the berm, back out at %.1f m/s, %.1f m from the edge, "
                "hardest %.1f m/s2, lowest up %.3f\n",
                c.car, c.kmh, c.angle, r.deepest, r.awaySpeed, r.finalDistance, r.hardest, r.minUp);
    EXPECT_GT(r.deepest, 0.0f) << "never reached the edge";
    EXPECT_FALSE(r.escaped);
    EXPECT_GT(r.awaySpeed, 2.0f) << "not turned back";
    // Softly: on its wheels throughout, slowed steadily at no more than five and a half g (the
    // old wall stopped it at close to 300 g within one step).
    EXPECT_GT(r.minUp, 0.9f);
    EXPECT_LT(r.hardest, 55.0f);
    // Not pinned: the car has left the berm and the barrier behind by the end.
    EXPECT_GT(r.finalDistance, MapGenerator::kBermWidth);
}

// A car left standing on the berm against the barrier, sideways or nose first, rolls back down
// into the map by itself.
TEST(WorldEdgeAtRest, ACarLeftAgainstTheBarrierRollsBackIntoTheMap) {
    const float edge = MapGenerator::kGroundHalfSize;
    for (float yaw : {0.0f, 90.0f}) {
        EdgeScene scene("Kestrel", {-300.0f, 4.5f, edge - 3.0f}, yaw);
        ASSERT_NE(scene.car, nullptr);
        scene.engine.Step(10 * car_test::kStepsPerSecond, car_test::kStep);
        EXPECT_LT(scene.car->transform().position().z, edge - MapGenerator::kBermWidth) << "heading " << yaw;
        EXPECT_GT(scene.car->transform().up().y, 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, WorldEdge,
                         ::testing::Values(EdgeCase{"Vortex", 214.0f, 0.0f}, EdgeCase{"Vortex", 214.0f, 30.0f},
                                           EdgeCase{"Kestrel", 120.0f, 0.0f}, EdgeCase{"Bison", 40.0f, 0.0f}),
                         [](const auto& info) {
                             return std::string(info.param.car) + "_" + std::to_string(static_cast<int>(info.param.kmh)) +
                                    "_" + std::to_string(static_cast<int>(info.param.angle));
                         });

}  // namespace
}  // namespace smk
