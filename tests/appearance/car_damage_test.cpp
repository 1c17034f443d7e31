// A car's damage: a knock's closing speed comes off its life and the paint shows it, the road
// never scratches it, a menu car never takes any, smoke at no life left, and the repair.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "car_wear_scene.h"

namespace smk {
namespace {

using wear_test::Scene;

// A knock against `other` with this velocity of the other side relative to the car.
Collision Knock(Collider* other, const Vector3& relative) {
    // Filled in by hand, so that a test sets the closing speed exactly instead of getting it from
    // a simulated crash. The one contact keeps its default values.
    Collision c;
    c.collider = other;
    c.relativeVelocity = relative;
    c.contacts.push_back(ContactPoint{});
    return c;
}

TEST(CarDamage, AKnockTakesItsClosingSpeedOffTheLifeAndShowsOnThePaint) {
    struct Case {
        Vector3 relative;
        float life, look;
    };
    // The speed is the length of the vector in any direction: (30, 0, 40) is 50, leaving 450 of
    // 500 and a look of 1 - 450 / 500 = 0.1. The last case would give 1.2, which is held at 1
    // while life goes on down to -100.
    for (Case c : {Case{{30, 0, 40}, 450.0f, 0.1f}, Case{{0, -250, 0}, 250.0f, 0.5f},
                   Case{{0, 0, 600}, -100.0f, 1.0f}}) {
        Scene s;
        wear_test::Car car = s.MakeCar();
        BoxCollider* wall = s.Wall(40.0f);
        s.Steps(1);
        ASSERT_FLOAT_EQ(car.damage->CarLife, 500.0f);
        EXPECT_FLOAT_EQ(car.paint()->GetFloat("_DamageIntensity"), 0.0f);
        EXPECT_EQ(car.paint()->GetTexture("_DamageTex"), s.scratch);
        car.damage->OnCollisionEnter(Knock(wall, c.relative));
        EXPECT_NEAR(car.damage->CarLife, c.life, 1e-3f) << c.life;
        EXPECT_NEAR(car.paint()->GetFloat("_DamageIntensity"), c.look, 1e-6f) << c.life;
        // The glass has no such property and is left alone; the shared paint stays clean.
        EXPECT_TRUE(car.glass->materials().front()->values().empty());
        EXPECT_FLOAT_EQ(s.sharedPaint->GetFloat("_DamageIntensity"), 0.0f);
    }
}

TEST(CarDamage, RepeatedKnocksPushLifeBelowZeroWhileTheLookStaysFull) {
    Scene s;
    wear_test::Car car = s.MakeCar();
    BoxCollider* wall = s.Wall(40.0f);
    s.Steps(1);
    // 14 * 40 = 560 taken from 500 leaves -60. Life is already at -20 after the 13th knock, so the
    // last one shows that it keeps falling below zero.
    for (int i = 0; i < 14; ++i) car.damage->OnCollisionEnter(Knock(wall, {0, 0, 40}));
    EXPECT_NEAR(car.damage->CarLife, -60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(car.paint()->GetFloat("_DamageIntensity"), 1.0f);
    EXPECT_TRUE(car.damage->Destroyed);
}

TEST(CarDamage, TheRoadNeverScratchesAndAMenuCarTakesNothing) {
    Scene s;
    GameObject* road = s.Asphalt();
    wear_test::Car car = s.MakeCar();
    wear_test::Car menuCar = s.MakeCar(true);
    BoxCollider* wall = s.Wall(40.0f);
    s.Steps(1);
    // The relative speed is again 50, which would leave 450 against a wall; here the road as the
    // other collider must cancel it.
    car.damage->OnCollisionEnter(Knock(road->GetComponent<MeshCollider>(), {0, 40, 30}));
    EXPECT_FLOAT_EQ(car.damage->CarLife, 500.0f) << "a scrape along the road";
    EXPECT_TRUE(menuCar.damage->IsMenu);
    // The wall does count for a drive car, so only the menu flag can keep this life at 500.
    menuCar.damage->OnCollisionEnter(Knock(wall, {0, 0, 50}));
    EXPECT_FLOAT_EQ(menuCar.damage->CarLife, 500.0f) << "a menu car";
    EXPECT_FLOAT_EQ(menuCar.paint()->GetFloat("_DamageIntensity"), 0.0f);
}

TEST(CarDamage, DrivingOnTheRoadDoesNoDamageAndAWallDoes) {
    Scene s;
    s.Asphalt();
    wear_test::Car car = s.MakeCar();
    // A second to settle on the wheels before driving, so that landing on the asphalt is covered
    // by the check too.
    s.Seconds(1.0);
    s.Throttle(*car.controller, 3.0);
    EXPECT_FLOAT_EQ(car.damage->CarLife, 500.0f) << "the body rests and rolls on asphalt";
    // Straight into a wall of no road material.
    s.Wall(car.root->transform().position().z + 12.0f);
    // speed() is in km/h; the division brings it to m/s, the unit in which a knock is taken off
    // the life.
    const float speed = car.controller->speed() / CarController::kMsToKmh;
    ASSERT_GT(speed, 5.0f);
    s.Throttle(*car.controller, 2.0);
    // The bounds scale with the speed before the wall: at 10 m/s the life must end between 470 and
    // 495. The wide band allows for the car speeding up on the last metres and for an impact that
    // is not quite clean.
    EXPECT_LT(car.damage->CarLife, 500.0f - 0.5f * speed);
    EXPECT_GT(car.damage->CarLife, 500.0f - 3.0f * speed) << "one knock at about the car's speed";
    EXPECT_NEAR(car.paint()->GetFloat("_DamageIntensity"), 1.0f - car.damage->CarLife / 500.0f, 1e-5f);
}

TEST(CarDamage, SmokesAtNoLifeAndTheRepairBringsEverythingBack) {
    Scene s;
    ParticleSystem* smoke = nullptr;
    AudioSource* smokeSound = nullptr;
    // The callback adds the smoke and its sound below the car's root while the car is being made.
    // Both start silent, so if they play later it is the damage that started them. The captured
    // pointers are handed to the damage component before the first step.
    wear_test::Car car = s.MakeCar(false, [&](GameObject& root) {
        GameObject* fx = root.engine().CreateObject("Engine Smoke", &root);
        smoke = fx->AddComponent<ParticleSystem>();
        smoke->main.playOnAwake = false;
        smokeSound = fx->AddComponent<AudioSource>(std::make_shared<AudioClip>("Smoke", 1.0));
        smokeSound->playOnAwake = false;
        smokeSound->loop = true;
    });
    car.damage->EngineSmokeSystem = smoke;
    car.damage->EngineSmokeSource = smokeSound;
    BoxCollider* wall = s.Wall(40.0f);
    s.Steps(1);
    // Taken before any knock, as the value that the repair has to bring back.
    const float topSpeed = car.controller->maxspeed;
    // 500 - 450 leaves 50, so no smoke yet; the second knock of 60 takes it to -10 and crosses
    // zero.
    car.damage->OnCollisionEnter(Knock(wall, {0, 0, 450}));
    EXPECT_FALSE(smoke->isPlaying()) << "50 life left: no smoke yet";
    car.damage->OnCollisionEnter(Knock(wall, {0, 0, 60}));
    EXPECT_TRUE(car.damage->Destroyed);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_TRUE(smokeSound->isPlaying());
    // Top speed and nitro are moved off their full values by hand, so the checks after Repair
    // cannot pass just because nothing had changed.
    car.controller->maxspeed = 80.0f;
    car.controller->NoS = 3.0f;
    car.controller->Repair();
    EXPECT_FLOAT_EQ(car.damage->CarLife, 500.0f);
    EXPECT_FALSE(car.damage->Destroyed);
    EXPECT_FLOAT_EQ(car.paint()->GetFloat("_DamageIntensity"), 0.0f);
    EXPECT_FLOAT_EQ(car.controller->maxspeed, topSpeed);
    EXPECT_FLOAT_EQ(car.controller->NoS, CarController::kMaxNitro);
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_FALSE(smokeSound->isPlaying());
}

}  // namespace
}  // namespace smk
