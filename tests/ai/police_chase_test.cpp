// Police cars: the state table of patrol, chase and wreck, three rams for 2500 points, the chase
// effect of the scene, the chase requests of the spawner in slot order and the re-placement that
// revives a wrecked car.
#include <gtest/gtest.h>

#include "ai/SirenLights.h"
#include "ai/TrafficManager.h"
#include "ai_scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace smk {
namespace {

using test::AiScene;
using test::LongRoad;
using test::TouchBy;

// Each test builds its own scene: the two-lane road, the scene manager with its chase effect and
// stunt scoring, and the player's car at the origin. Police cars are then moved between patrol,
// chase and wreck by direct calls to their collision, chase and re-placement methods, so most
// results can be read at once. Only the pursuit and light bar tests let time run after the set-up.
struct Chase : AiScene {
    CarController* player = nullptr;
    Chase() : AiScene(LongRoad()) {
        AddSceneManager();
        player = AddPlayer({0, 0.05f, 0});
        engine.Frame(test::kFrame);
    }
    PoliceAI* Police(const Vector3& near) { return AddPolice(near)->GetComponent<PoliceAI>(); }
    // Hands the police car the contact directly, so several rams can follow one another without a
    // frame between them and each counts exactly once, whatever the cars' positions and speeds.
    void Ram(PoliceAI* p) { p->OnCollisionEnter(TouchBy(&player->gameObject())); }
    int Points() { return stunts->ActualStuntPoints.Get(); }
    bool ChaseEffect() { return chaseEffect->activeSelf(); }
    // The spawner's slots holding these police cars; its own spawning never starts (the object
    // stays inactive), so only the cars of the test exist.
    TrafficManager* Spawner(const std::vector<PoliceAI*>& cars) {
        GameObject* obj = engine.CreateObject("Spawner");
        obj->SetActive(false);
        auto* m = obj->AddComponent<TrafficManager>();
        // The order of `cars` becomes the slot order, which the chase request test relies on.
        for (PoliceAI* p : cars) m->PoliceVehiclesObjects.emplace_back(&p->gameObject());
        net->manager = m;
        return m;
    }
};

// Everything that must hold together during a chase. The life is passed in because rams lower it
// while the chase goes on. The top speed is checked against the chase range, so a test that needs
// it unchanged has to compare it with a value it kept itself.
void ExpectChasing(PoliceAI* p, int life) {
    EXPECT_TRUE(p->isChasing);
    EXPECT_EQ(p->life, life);
    const float top = p->carController->Topspeed;
    EXPECT_GE(top, PoliceAI::kChaseMinSpeed);
    EXPECT_LE(top, PoliceAI::kChaseMaxSpeed);
    EXPECT_TRUE(p->policeSirenSource->isPlaying());
    EXPECT_TRUE(p->sirenePivot->activeSelf());
}

TEST(PoliceChase, ThreeRamsWreckAChasingCarForItsPointsAndTheChaseEffectGoesOff) {
    Chase c;
    PoliceAI* p = c.Police({0, 0, 300});
    EXPECT_FALSE(p->isChasing);
    EXPECT_FALSE(p->sirenePivot->activeSelf());
    EXPECT_LE(p->carController->Topspeed, PoliceAI::kPatrolMaxSpeed);
    // The first ram both starts the chase and costs life. The count then runs 20, 10, 0, and the
    // car is wrecked on reaching 0.
    c.Ram(p);
    ExpectChasing(p, 20);
    EXPECT_EQ(p->target.Get(), &c.player->gameObject());
    EXPECT_TRUE(c.ChaseEffect());
    c.Ram(p);
    ExpectChasing(p, 10);
    // Points come with the wreck, not with the rams leading up to it.
    EXPECT_EQ(c.Points(), 0);
    c.Ram(p);
    EXPECT_FALSE(p->isChasing);
    EXPECT_EQ(p->life, 0);
    EXPECT_TRUE(p->disabled());
    EXPECT_EQ(c.Points(), PoliceAI::kWreckPoints);
    EXPECT_EQ(p->carController->Topspeed, 0.f);
    EXPECT_FALSE(p->policeSirenSource->isPlaying());
    EXPECT_FALSE(p->sirenePivot->activeSelf());
    EXPECT_TRUE(p->engineSmoke->isPlaying());
    EXPECT_TRUE(p->engineSmokeSound->isPlaying());
    EXPECT_FALSE(c.ChaseEffect());
    // A wrecked car rammed again only smokes on: no chase, no points.
    c.Ram(p);
    EXPECT_FALSE(p->isChasing);
    EXPECT_EQ(p->life, -10);
    EXPECT_EQ(c.Points(), PoliceAI::kWreckPoints);
}

TEST(PoliceChase, TheChaseEffectStaysWhileAnotherPoliceCarStillChases) {
    Chase c;
    PoliceAI* a = c.Police({0, 0, 300});
    PoliceAI* b = c.Police({-7, 0, 600});
    TrafficManager* m = c.Spawner({a, b});
    EXPECT_FALSE(m->IsPlayerChased());
    c.Ram(a);
    c.Ram(b);
    EXPECT_TRUE(m->IsPlayerChased());
    // With the ram above this makes three for `a`, its wreck, while `b` has taken one. The effect
    // belongs to the whole scene, so one car dropping out must not switch it off.
    for (int i = 0; i < 2; ++i) c.Ram(a);
    EXPECT_TRUE(a->disabled());
    EXPECT_TRUE(c.ChaseEffect()) << "b still chases";
    for (int i = 0; i < 2; ++i) c.Ram(b);
    EXPECT_FALSE(m->IsPlayerChased());
    EXPECT_FALSE(c.ChaseEffect());
    EXPECT_EQ(c.Points(), 2 * PoliceAI::kWreckPoints);
}

TEST(PoliceChase, StartPoliceChaseTakesTheFirstCarNotChasingInSlotOrder) {
    Chase c;
    std::vector<PoliceAI*> cars{c.Police({0, 0, 200}), c.Police({0, 0, 400}), c.Police({-7, 0, 600})};
    TrafficManager* m = c.Spawner(cars);
    // These two calls go past the spawner, so slots 0 and 1 are already busy when the request
    // arrives and it has to pass on to slot 2.
    cars[0]->StartChase(&c.player->gameObject());
    cars[1]->StartChase(&c.player->gameObject());
    m->StartPoliceChase(&c.player->gameObject());
    ExpectChasing(cars[2], PoliceAI::kFullLife);
    // All three chasing: nothing more happens, not even a new life for a damaged one.
    c.Ram(cars[0]);
    // Taken after the ram, so that the damaged life of 20 and this exact speed both show whether
    // the second request touched the car. A range check would miss a new speed within the chase
    // range.
    const float top = cars[0]->carController->Topspeed;
    m->StartPoliceChase(&c.player->gameObject());
    EXPECT_EQ(cars[0]->life, 20);
    EXPECT_EQ(cars[0]->carController->Topspeed, top);
}

TEST(PoliceChase, AWreckedCarChosenForAChaseIsRevived) {
    Chase c;
    PoliceAI* p = c.Police({0, 0, 200});
    TrafficManager* m = c.Spawner({p});
    for (int i = 0; i < 3; ++i) c.Ram(p);
    ASSERT_TRUE(p->disabled());
    // A wreck is no longer chasing, so the spawner's search for a car not chasing may pick it.
    // Starting the chase must then undo the wreck: full life, chase speed, siren on, smoke and its
    // sound off.
    m->StartPoliceChase(&c.player->gameObject());
    ExpectChasing(p, PoliceAI::kFullLife);
    EXPECT_FALSE(p->engineSmoke->isPlaying());
    EXPECT_FALSE(p->engineSmokeSound->isPlaying());
}

TEST(PoliceChase, AChaseRequestedAgainRestoresTheLifeAndRestartsTheSiren) {
    Chase c;
    PoliceAI* p = c.Police({0, 0, 200});
    c.Ram(p);
    c.Ram(p);
    ASSERT_EQ(p->life, 10);
    // Silenced by hand while the car still chases, so the siren check in ExpectChasing can pass
    // only if StartChase plays it again.
    p->policeSirenSource->Stop();
    p->StartChase(&c.player->gameObject());
    ExpectChasing(p, PoliceAI::kFullLife);
}

TEST(PoliceChase, ARePlacementKeepsTheChaseFlagAndRestoresTheLifeAndTheSpeedOfIt) {
    Chase c;
    PoliceAI* chasing = c.Police({0, 0, 200});
    c.Ram(chasing);
    // The re-placement reads the chase flag: this car still chases, so it gets full life and a
    // speed from the chase range. The wreck below has lost the flag and comes back at patrol
    // speed.
    chasing->FindNeartestSegment({0, 0, 700});
    ExpectChasing(chasing, PoliceAI::kFullLife);
    PoliceAI* wrecked = c.Police({-7, 0, 500});
    for (int i = 0; i < 3; ++i) c.Ram(wrecked);
    ASSERT_TRUE(wrecked->disabled());
    wrecked->FindNeartestSegment({-7, 0, 900});
    EXPECT_FALSE(wrecked->isChasing);
    EXPECT_EQ(wrecked->life, PoliceAI::kFullLife);
    EXPECT_GE(wrecked->carController->Topspeed, PoliceAI::kPatrolMinSpeed);
    EXPECT_LE(wrecked->carController->Topspeed, PoliceAI::kPatrolMaxSpeed);
    EXPECT_FALSE(wrecked->engineSmoke->isPlaying());
}

TEST(PoliceChase, OnlyThePlayersCarCountsAsARam) {
    Chase c;
    PoliceAI* p = c.Police({0, 0, 200});
    GameObject* traffic = c.AddTraffic({-7, 0, 400});
    p->OnCollisionEnter(TouchBy(traffic));
    EXPECT_FALSE(p->isChasing);
    EXPECT_EQ(p->life, PoliceAI::kFullLife);
    // A part of the player's car (its body collider) counts as the car.
    p->OnCollisionEnter(TouchBy(c.player->gameObject().Find("Body Collider")));
    EXPECT_TRUE(p->isChasing);
    EXPECT_EQ(p->target.Get(), &c.player->gameObject());
}

TEST(PoliceChase, AChasingCarDrivesAtThePlayerAndFollowsANewPlayerCar) {
    Chase c;
    // The police car heads north along its lane; the player waits ahead and to its right.
    PoliceAI* p = c.Police({0, 0, 120});
    // From about (0, 120) this is 60 m to the side and 80 m ahead, 100 m in a straight line.
    // Keeping to the lane would never bring the police car within the 15 m asked for below.
    c.player->GetComponent<Rigidbody>()->SetPosition({60, 0.05f, 200});
    c.Ram(p);
    GameObject* car = &p->gameObject();
    c.Seconds(5.0);
    EXPECT_GT(AiScene::SpeedKmh(car), 40.f);
    c.Seconds(5.0);
    EXPECT_LT(Vector3::Distance(car->transform().position(), c.player->transform().position()), 15.f)
        << "it comes for the player";
    // A new car for the player: the police follow it.
    VehicleRegistry::Of(c.engine).DestroyVehicle(c.player);
    // The old pointer must be replaced here, since its car has just been destroyed and the last
    // check reads the new one.
    c.player = c.AddPlayer({300, 0.05f, 300});
    // The test raises the spawn event itself; after it the chasing car must have swapped its
    // target.
    c.scene->OnPlayerCarSpawn.Invoke();
    EXPECT_EQ(p->target.Get(), &c.player->gameObject());
}

TEST(PoliceChase, TheLightBarFlashesRedAndBlueInTurn) {
    Chase c;
    PoliceAI* p = c.Police({0, 0, 200});
    auto* lights = p->sirenePivot->GetComponent<SirenLights>();
    ASSERT_NE(lights, nullptr);
    // Red is lit at 0.1 s, dark at 0.3 s and lit again at 0.6 s, so the sampled times cover one
    // change of colour and the change back.
    EXPECT_TRUE(lights->RedLitAt(0.1));
    EXPECT_FALSE(lights->RedLitAt(0.3));
    EXPECT_TRUE(lights->RedLitAt(0.6));
    // The light bar's object is inactive on patrol, so a chase has to start before the lights can
    // be seen flashing.
    c.Ram(p);
    c.Seconds(0.1);
    // Exactly one of the two is lit; which one depends on the moment, so the check leaves it open.
    EXPECT_NE(lights->redLight->enabled(), lights->blueLight->enabled());
}

}  // namespace
}  // namespace smk
