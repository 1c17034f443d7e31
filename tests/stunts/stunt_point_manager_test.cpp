// The player car's feeder: the air test with the real ray, hit points touched by the car, and the
// online rule that other players' cars never touch the local scoring.
#include <gtest/gtest.h>

#include <memory>
#include "../core/vehicle_setup_scene.h"
#include "core/SavedStateKeys.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "stunts/HitPoint.h"
#include "stunts/StuntFrame.h"
#include "stunts/StuntManager.h"
#include "stunts/StuntPointManager.h"

namespace smk {
namespace {

using setup_test::Scene;
// Puts a car with a StuntPointManager into a physics scene and checks what reaches the
// StuntManager. The fixture creates the manager first; CarAt then builds the car and sets feeder,
// and Online, which needs feeder, says which actor owns the car. Stepping the scene runs the air
// test and the triggers, after which the tests read the manager's fields.
constexpr int kLocalActor = 1;
constexpr int kOtherActor = 2;
// A speed that no car here would feed, so finding it unchanged means nothing wrote to the manager.
constexpr float kSentinelSpeed = -123.0f;

class StuntPointManagerTest : public ::testing::Test {
protected:
    StuntPointManagerTest() { m = scene.engine.CreateObject("StuntManager")->AddComponent<StuntManager>(); }
    // The callback sets feeder while the scene builds the car, so it is ready to return once the
    // car has been placed.
    StuntPointManager* CarAt(const Vector3& at, const Vector3& euler = {}) {
        GameObject* car = scene.Car("Test", [&](GameObject& root) {
            root.AddComponent<NetworkView>();
            feeder = root.AddComponent<StuntPointManager>();
        });
        car->transform().SetPosition(at);
        car->transform().SetEulerAngles(euler);
        return feeder;
    }
    // The box is 8 wide on all sides, so a car set down at the origin is inside it from the start.
    // As a trigger it reports the touch without blocking the car.
    GameObject* Trigger(const Vector3& at, HitPoint::HitPointType type, bool disappear) {
        GameObject* g = scene.engine.CreateObject("Hit");
        g->transform().SetPosition(at);
        auto* col = g->AddComponent<BoxCollider>();
        col->SetSize({8, 8, 8});
        col->SetTrigger(true);
        auto* h = g->AddComponent<HitPoint>();
        h->Type = type;
        h->DisappearOnHit = disappear;
        return g;
    }
    // Call it after CarAt, since feeder is null until then.
    void Online(int owner) {
        scene.engine.services().Set<IRoomClient>(std::make_shared<test::JoinedRoomClient>());
        feeder->IsMultiplayer = true;
        feeder->GetComponent<NetworkView>()->ownerActor = owner;
    }
    Scene scene;
    StuntManager* m = nullptr;
    StuntPointManager* feeder = nullptr;
};

// From 300 up the ray finds nothing, and that must not pass for a very high jump.
TEST_F(StuntPointManagerTest, NoGroundWithinTheRayCountsAsGrounded) {
    scene.Ground();
    CarAt({0, 300, 0});
    scene.Steps(2);
    EXPECT_TRUE(m->IsGrounded);
    EXPECT_FLOAT_EQ(m->JumpHeight, 0.0f);
}

TEST_F(StuntPointManagerTest, HighAboveTheGroundTheCarIsInTheAir) {
    scene.Ground();
    CarAt({0, 20, 0});
    scene.Steps(2);
    EXPECT_FALSE(m->IsGrounded);
    EXPECT_GT(m->JumpHeight, StuntFrame::kAirborneDistance);
    EXPECT_LT(m->JumpHeight, 20.0f);
}

TEST_F(StuntPointManagerTest, ACarOnItsSideIsNotFlying) {
    scene.Ground();
    // The same height as the flying car above, so only the roll of 90 makes the difference.
    CarAt({0, 20, 0}, {0, 0, 90});
    scene.Steps(2);
    EXPECT_TRUE(m->IsGrounded);
    EXPECT_FLOAT_EQ(m->JumpHeight, 0.0f);
}

TEST_F(StuntPointManagerTest, TouchingABonusStartsAChain) {
    scene.Ground();
    Trigger({0, 1, 0}, HitPoint::HitPointType::addInstant, false);
    CarAt({0, 0.05f, 0});
    scene.Steps(3);
    // The car stays in the trigger for several steps, yet the bonus is counted once.
    EXPECT_EQ(m->ActualStuntPoints.Get(), HitPoint::kDefaultAddPoints);
}

TEST_F(StuntPointManagerTest, AMysteryBoxIsTakenOnceAndLeavesTheMap) {
    scene.Ground();
    GameObject* box = Trigger({0, 1, 0}, HitPoint::HitPointType::MisteryBox, true);
    CarAt({0, 0.05f, 0});
    scene.Steps(5);
    EXPECT_EQ(scene.store->GetInt(SavedStateKeys::kMisteryBox, -1), 1);
    // The box is hidden and not destroyed, which is why its pointer can still be read here.
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(StuntPointManagerTest, AnotherPlayersCarNeverTouchesTheLocalScoring) {
    scene.Ground();
    Trigger({0, 1, 0}, HitPoint::HitPointType::addInstant, false);
    CarAt({0, 0.05f, 0});
    Online(kOtherActor);
    feeder->Manager = m;  // even handed the manager, it stays out
    m->Speed = kSentinelSpeed;
    scene.Steps(5);
    // The speed covers the feeding and the points cover the touched bonus; both must stay out.
    EXPECT_FLOAT_EQ(m->Speed, kSentinelSpeed);
    EXPECT_EQ(m->ActualStuntPoints.Get(), 0);
}

// The same scene with only the owner changed, and here the feeder reaches the manager without
// being handed it.
TEST_F(StuntPointManagerTest, TheLocalPlayersOwnCarFeedsOnline) {
    scene.Ground();
    Trigger({0, 1, 0}, HitPoint::HitPointType::addInstant, false);
    CarAt({0, 0.05f, 0});
    Online(kLocalActor);
    m->Speed = kSentinelSpeed;
    scene.Steps(5);
    EXPECT_NE(m->Speed, kSentinelSpeed);
    EXPECT_EQ(m->ActualStuntPoints.Get(), HitPoint::kDefaultAddPoints);
}

}  // namespace
}  // namespace smk
