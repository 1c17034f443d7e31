// The speed foliage and the followers on a real car: above 80 km/h the leaves follow the car and
// the weather's own rest, slower the weather's come back; in a weather without leaves the speed
// foliage stays hidden; followers take the player's car when they have no target.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "environment/FollowTarget.h"
#include "environment/FollowTargetAndRotation.h"
#include "environment/SpeedEffects.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"
#include "../vehicle/asphalt_car.h"
#include "weather_scene.h"

namespace smk {
namespace {

using weather_test::WeatherScene;

// A car, a weather and the speed effects in one scene. When the constructor returns, the weather
// has been applied and its capture is over, so a test can check the leaves at once.
struct Drive {
    WeatherScene s;
    CarController* car = nullptr;
    ParticleSystem* weatherLeaves = nullptr;
    ParticleSystem* speedLeaves = nullptr;
    SpeedEffects* fx = nullptr;

    // The slot is passed on as a fixed index, so the saved weather plays no part. Slot 1 is the
    // one with foliage, so Drive(1) has leaves and Drive(0) has none.
    explicit Drive(int slot) {
        car = test::CarOnFlatAsphalt(s.engine, 2000.0f);
        VehicleRegistry::Of(s.engine).RegisterPlayerVehicle(car);
        GameObject* leaves = s.engine.CreateObject("FoliageEffect");
        weatherLeaves = leaves->AddComponent<ParticleSystem>();
        WeatherManager* m = s.Manager(true, slot);
        // Setting this after the manager woke is still in time, because the weather is applied a
        // frame later.
        m->FoliageEffect = leaves;
        GameObject* o = s.engine.CreateObject("SpeedEffects");
        fx = o->AddComponent<SpeedEffects>();
        speedLeaves = s.engine.CreateObject("SpeedFoliage", o)->AddComponent<ParticleSystem>();
        speedLeaves->main.playOnAwake = false;
        fx->Foliage = speedLeaves;
        s.Seconds(1.2);  // the weather and its capture
    }
    // Holds a speed for a number of 0.02 s frames. The velocity is written again before every
    // frame, along the car's current forward, because the physics step in between may change it.
    void At(float metresPerSecond, int frames) {
        auto* body = car->GetComponent<Rigidbody>();
        for (int i = 0; i < frames; ++i) {
            body->SetVelocity(car->transform().forward() * metresPerSecond);
            s.Frames(1);
        }
    }
};

TEST(SpeedEffects, AboveEightyTheSpeedLeavesFollowTheCarAndTheWeathersRest) {
    Drive d(1);
    ASSERT_TRUE(d.speedLeaves->gameObject().activeSelf()) << "a weather with leaves shows them";
    EXPECT_EQ(d.fx->WeatherFoliage.Get(), d.weatherLeaves);
    // 30 m/s is 108 km/h, well over the threshold of 80, held for 0.4 s.
    d.At(30.0f, 20);
    ASSERT_GT(d.car->speed(), 80.0f);
    EXPECT_TRUE(d.speedLeaves->isEmitting());
    EXPECT_FALSE(d.weatherLeaves->isEmitting());
    // The car covers 0.6 m in a frame at this speed, so the limit of 1 m allows the effects to lag
    // one frame behind.
    EXPECT_LT(Vector3::Distance(d.fx->transform().position(), d.car->transform().position()), 1.0f);
    d.At(0.0f, 30);
    ASSERT_LE(d.car->speed(), 80.0f);
    EXPECT_FALSE(d.speedLeaves->isEmitting());
    EXPECT_TRUE(d.weatherLeaves->isEmitting());
}

TEST(SpeedEffects, AWeatherWithoutLeavesHidesTheSpeedLeaves) {
    Drive d(0);
    EXPECT_FALSE(d.speedLeaves->gameObject().activeSelf());
    // Fast enough for the speed leaves, so what keeps them off here is the weather.
    d.At(30.0f, 20);
    EXPECT_FALSE(d.speedLeaves->isEmitting());
}

TEST(Followers, TakeThePlayersCarWhenTheyHaveNoTarget) {
    Drive d(0);
    auto* follow = d.s.engine.CreateObject("Follow")->AddComponent<FollowTarget>();
    auto* turn = d.s.engine.CreateObject("FollowAndTurn")->AddComponent<FollowTargetAndRotation>();
    // With a yaw of 35 degrees, a follower that kept its default rotation would miss the 2 degree
    // limit below.
    d.car->transform().SetEulerAngles({0.0f, 35.0f, 0.0f});
    // At 10 m/s the car moves 0.2 m a frame, so 0.5 m allows a frame of lag, while a follower left
    // behind at the start of the 2 m drive would fail.
    d.At(10.0f, 10);
    EXPECT_EQ(follow->Target.Get(), &d.car->gameObject());
    EXPECT_LT(Vector3::Distance(follow->transform().position(), d.car->transform().position()), 0.5f);
    EXPECT_LT(Vector3::Distance(turn->transform().position(), d.car->transform().position()), 0.5f);
    EXPECT_LT(Quaternion::Angle(turn->transform().rotation(), d.car->transform().rotation()), 2.0f);
}

}  // namespace
}  // namespace smk
