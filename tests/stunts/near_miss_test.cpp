// Near misses and speed traps: the point rules at their thresholds, the side rays against a wall
// with a real car, the online rule, and a real car crossing a speed trap.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include "../core/vehicle_setup_scene.h"
#include "ai/PoliceAI.h"
#include "ai/VehiclePhysics.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Texture.h"
#include "stunts/NearMissManager.h"
#include "stunts/NearMissRules.h"
#include "stunts/SpeedTrap.h"
#include "stunts/SpeedTrapSign.h"
#include "stunts/StuntManager.h"

namespace smk {
namespace {

using setup_test::Scene;
// Dividing km/h by this gives the m/s that the physics uses: 150 km/h becomes about 41.7.
constexpr float kKmhPerMs = 3.6f;

struct PointCase {
    float distance, length, speed;
    int points;
};

TEST(NearMissRules, PointsAtTheThresholdsOfSpeedAndDistance) {
    // The points are (1 - distance / length) x speed / 400 x 2000. For the last row that is 0.875
    // x 0.325 x 2000 = 568.75. At 99 km/h the same sum would give 371, but the speed limit makes
    // it 0.
    const PointCase cases[] = {
        {2, 8, 200, 750},   // a quarter of the ray at 200 km/h
        {0, 8, 100, 500},   // touching, at the scoring speed
        {4, 8, 100, 250},
        {2, 8, 99, 0},      // just below the scoring speed
        {8, 8, 300, 0},     // at the ray's very end
        {1, 8, 130, 568},   // 568.75 cut towards zero
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(NearMissRules::NearMissPoints(c.distance, c.length, c.speed), c.points)
            << c.distance << " of " << c.length << " at " << c.speed;
    }
    EXPECT_FALSE(NearMissRules::PassScores(99.9f));
    EXPECT_TRUE(NearMissRules::PassScores(100.0f));
}

TEST(NearMissRules, SpeedTrapPaysFivePointsPerKmhFromEighty) {
    // The product is cut, not the speed: 150.9 x 5 = 754.5 pays 754, where cutting the speed first
    // would pay 750. At 79.99 the limit gives 0 although the product is nearly 400.
    const std::pair<float, int> cases[] = {{79.0f, 0}, {79.99f, 0}, {80.0f, 400}, {150.0f, 750}, {150.9f, 754}};
    for (const auto& [speed, points] : cases) EXPECT_EQ(NearMissRules::SpeedTrapPoints(speed), points) << speed;
}

TEST(NearMissRules, WhooshIsLouderWithSpeedUpToFull) {
    // The volume is the speed over 150, held at 1 from there on.
    EXPECT_FLOAT_EQ(NearMissRules::WhooshVolume(75.0f), 0.5f);
    EXPECT_FLOAT_EQ(NearMissRules::WhooshVolume(150.0f), 1.0f);
    EXPECT_FLOAT_EQ(NearMissRules::WhooshVolume(400.0f), 1.0f);
}

// Counts a pixel as lit when its red is above one half, which is enough to tell digits from an
// empty face.
int LitPixels(const Texture& t) {
    int lit = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) lit += t.GetPixel(x, y).r > 0.5f ? 1 : 0;
    return lit;
}

TEST(SpeedTrapSign, DrawsTheSpeedInWholeKmhAndMarksItsFaceChanged) {
    Scene scene;
    auto* sign = scene.engine.CreateObject("Sign")->AddComponent<SpeedTrapSign>();
    ASSERT_NE(sign->Display, nullptr);
    // -1 means that no speed has been shown yet, which keeps it apart from a shown speed of 0.
    EXPECT_EQ(sign->shownSpeed(), -1);
    EXPECT_EQ(LitPixels(*sign->Display), 0);
    // The revision has to grow with each redraw that changes the face, as it is how a user of the
    // texture can notice new pixels.
    const auto before = sign->Display->revision();
    sign->ShowSpeed(111.9f);
    EXPECT_EQ(sign->shownSpeed(), 111);
    EXPECT_GT(sign->Display->revision(), before);
    const int ones = LitPixels(*sign->Display);
    sign->ShowSpeed(888.0f);
    EXPECT_GT(LitPixels(*sign->Display), 2 * ones);
    // Speeds outside the range are held at its ends: too high shows kMaxShown, and a negative one
    // shows 0, not the -1 of an unused sign.
    sign->ShowSpeed(1500.0f);
    EXPECT_EQ(sign->shownSpeed(), SpeedTrapSign::kMaxShown);
    sign->ShowSpeed(-4.0f);
    EXPECT_EQ(sign->shownSpeed(), 0);
}

// Each test gets a fresh fixture, with ground and a StuntManager in place before any car is built.
// The pointers refer to objects owned by the scene's engine.
class NearMissTest : public ::testing::Test {
protected:
    NearMissTest() {
        scene.Ground();
        stunts = scene.engine.CreateObject("StuntManager")->AddComponent<StuntManager>();
    }
    // `detector` and `source` follow the car built last, so a test with two cars must read the
    // first one's values before building the second. Without a detector both stay null.
    GameObject* Car(bool withDetector = true) {
        return scene.Car("Test", [&](GameObject& root) {
            root.AddComponent<NetworkView>();
            if (!withDetector) return;
            detector = root.AddComponent<NearMissManager>();
            source = root.AddComponent<AudioSource>();
            // Keeps the source quiet at the start, so what it plays comes from the detector.
            source->playOnAwake = false;
            detector->Source = source;
        });
    }
    // `at` is the centre, so the face towards the car is half the width nearer: a wall at x = -4
    // and 1 m wide begins at -3.5.
    GameObject* Wall(const Vector3& at, const Vector3& size) {
        GameObject* w = scene.engine.CreateObject("Wall");
        w->transform().SetPosition(at);
        w->AddComponent<BoxCollider>()->SetSize(size);
        return w;
    }
    // Runs the car straight ahead at a held speed.
    void Drive(GameObject* car, float kmh, double seconds) {
        Rigidbody* body = car->GetComponent<Rigidbody>();
        // Adding a half rounds to the nearest step; a plain cut could lose one when the division
        // ends just below a whole number.
        const int steps = static_cast<int>(seconds / setup_test::kStep + 0.5);
        for (int i = 0; i < steps; ++i) {
            // Written again before each step, because drag, gravity and contacts would otherwise
            // change the speed under test.
            body->SetVelocity(car->transform().forward() * (kmh / kKmhPerMs));
            scene.Steps(1);
        }
    }
    Scene scene;
    StuntManager* stunts = nullptr;
    NearMissManager* detector = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(NearMissTest, AWallInReachWhooshesAboutEveryThirdOfASecondAndNeverPays) {
    GameObject* car = Car();
    // The wall runs from z = -50 to 350. The drives below cover about 133 m in 3.2 s, so it stays
    // beside the car throughout.
    Wall({-4.0f, 1.0f, 150.0f}, {1.0f, 2.0f, 400.0f});  // along the car's left side
    Drive(car, 150.0f, 0.2);
    // Whooshes from the first 0.2 s are taken off, so the count covers three seconds of steady
    // passing.
    const int before = detector->whooshes();
    Drive(car, 150.0f, 3.0);
    const int whooshes = detector->whooshes() - before;
    // One look per 0.03 s plus the 0.3 s pause after a hit: about nine in three seconds.
    EXPECT_GE(whooshes, 8);
    EXPECT_LE(whooshes, 10);
    // The wall carries no VehiclePhysics, unlike the traffic in the tests further down, so passing
    // it makes a sound but earns nothing.
    EXPECT_EQ(detector->pointsPaid(), 0);
    EXPECT_EQ(stunts->ActualStuntPoints.Get(), 0);
    EXPECT_GT(source->oneShotCount(), 0);
    EXPECT_NEAR(source->volume(), 1.0f, 1e-3f);
}

TEST_F(NearMissTest, TheWhooshIsQuieterAtLowSpeed) {
    GameObject* car = Car();
    Wall({4.0f, 1.0f, 50.0f}, {1.0f, 2.0f, 200.0f});  // on the right
    Drive(car, 30.0f, 1.0);
    EXPECT_GT(detector->whooshes(), 0);
    EXPECT_NEAR(source->volume(), 30.0f / 150.0f, 0.01f);
}

TEST_F(NearMissTest, NothingWithinReachOrAStandingCarMakesNoWhoosh) {
    GameObject* car = Car();
    // The near face is at x = -8.5, half a metre more than the ray's length from the car's middle
    // line.
    Wall({-9.0f, 1.0f, 50.0f}, {1.0f, 2.0f, 200.0f});  // beyond the 8 m ray
    Drive(car, 150.0f, 1.0);
    EXPECT_EQ(detector->whooshes(), 0);
    GameObject* other = Car();
    other->transform().SetPosition({100.0f, 0.05f, 0.0f});
    // This wall's near face is 2.5 m from the standing car's middle, well within reach, so it is
    // the lack of speed that keeps the detector silent.
    Wall({97.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 10.0f});
    auto* standing = other->GetComponent<NearMissManager>();
    scene.Seconds(1.0);
    EXPECT_EQ(standing->whooshes(), 0);
}

TEST_F(NearMissTest, OnAnotherPlayersCarTheDetectorRemovesItself) {
    scene.engine.services().Set<IRoomClient>(std::make_shared<test::JoinedRoomClient>());
    GameObject* car = Car();
    detector->IsMultiplayer = true;
    // The owner and the online flag are both set before the first step, so the detector meets them
    // when it first runs.
    car->GetComponent<NetworkView>()->ownerActor = 2;
    Wall({-4.0f, 1.0f, 50.0f}, {1.0f, 2.0f, 200.0f});
    scene.Steps(2);
    // Looked up again through the car, because `detector` may point at a removed component by now
    // and must not be used.
    EXPECT_EQ(car->GetComponent<NearMissManager>(), nullptr);
}

// A stand-in for an AI car alongside the player's path: a long body (so the car stays beside it
// for a while) carrying the real drive component, and the police component when it is a police car.
class PassTest : public NearMissTest {
protected:
    // `nearSideX` is the side facing the player, not the centre: -2 puts the 2 m wide body between
    // x = -4 and -2. The sign chooses the side of the road.
    GameObject* AiCar(float nearSideX, bool police) {
        Engine::BuildScope scope(scene.engine);
        GameObject* g = scene.engine.CreateObject(police ? "PoliceStandIn" : "TrafficStandIn");
        const float width = 2.0f;
        g->transform().SetPosition({nearSideX + (nearSideX < 0 ? -width / 2 : width / 2), 1.0f, 150.0f});
        g->AddComponent<BoxCollider>()->SetSize({width, 1.6f, 400.0f});
        g->AddComponent<VehiclePhysics>();
        if (police) g->AddComponent<PoliceAI>();
        return g;
    }
    // Each bonus is stored with the engine's time at which it came, in order of arrival, so that
    // the gaps can be measured.
    std::vector<std::pair<double, StuntBonus>> bonuses;
    // Must be called before driving, since bonuses raised earlier are not recorded.
    void Listen() {
        stunts->OnBonus.Subscribe([this](const StuntBonus& b) { bonuses.emplace_back(scene.engine.time().time(), b); });
    }
};

TEST_F(PassTest, PassingTrafficCloseAtSpeedPaysByDistanceAndSpeed) {
    GameObject* car = Car();
    AiCar(-2.0f, false);  // its side 2 m to the left of the ray's start
    Listen();
    Drive(car, 200.0f, 0.5);
    ASSERT_FALSE(bonuses.empty());
    // (1 - 2/8) x (200/400) x 2000 = 750, less what the held speed's last digits cut off.
    EXPECT_GE(bonuses.front().second.points, 745);
    EXPECT_LE(bonuses.front().second.points, 750);
    EXPECT_EQ(bonuses.front().second.kind, StuntBonusKind::NearMiss);
    // The total equals what the detector paid, so no other stunt added points during the drive.
    EXPECT_EQ(stunts->ActualStuntPoints.Get(), detector->pointsPaid());
    EXPECT_FLOAT_EQ(stunts->RemainingPointTime, StuntManager::kPointTime);
}

TEST_F(PassTest, TrafficOnBothSidesIsRewardedTwiceAThirdOfASecondApart) {
    GameObject* car = Car();
    AiCar(-3.0f, false);
    AiCar(3.0f, false);
    Listen();
    // Long enough for a second payment 0.3 s after the first, and too short for a third after
    // another pause.
    Drive(car, 150.0f, 0.45);
    ASSERT_GE(bonuses.size(), 2u);
    EXPECT_NEAR(bonuses[1].first - bonuses[0].first, NearMissManager::kAfterHitPause, 0.03);
}

TEST_F(PassTest, At99KmhAClosePassWhooshesButPaysNothingAndCallsNoPolice) {
    GameObject* car = Car();
    // At 1 m the distance would be worth about 433 points at this speed, so the missing reward
    // comes from the 100 km/h limit alone.
    GameObject* police = AiCar(-1.0f, true);
    Listen();
    Drive(car, 99.0f, 1.0);
    EXPECT_GT(detector->whooshes(), 0);
    EXPECT_TRUE(bonuses.empty());
    EXPECT_EQ(stunts->ActualStuntPoints.Get(), 0);
    EXPECT_FALSE(police->GetComponent<PoliceAI>()->isChasing);
}

TEST_F(PassTest, PassingAPoliceCarFastSetsItOnThePlayer) {
    GameObject* car = Car();
    // At 120 km/h and 2.5 m a pass is worth about 412 points: a police car pays like other traffic
    // and takes up the chase as well.
    GameObject* police = AiCar(-2.5f, true);
    Drive(car, 120.0f, 0.5);
    PoliceAI* ai = police->GetComponent<PoliceAI>();
    EXPECT_TRUE(ai->isChasing);
    EXPECT_EQ(ai->target.Get(), car);
    EXPECT_GT(detector->pointsPaid(), 0);
}

class SpeedTrapTest : public NearMissTest {
protected:
    SpeedTrap* Trap(float z) {
        GameObject* g = scene.engine.CreateObject("SpeedTrap");
        g->transform().SetPosition({0.0f, 2.0f, z});
        auto* col = g->AddComponent<BoxCollider>();
        // The box is wide across the road, 2 m deep along it, and centred at a height of 2 m, so
        // it reaches from the ground to 4 m.
        col->SetSize({20.0f, 4.0f, 2.0f});
        col->SetTrigger(true);
        auto* trap = g->AddComponent<SpeedTrap>();
        trap->Sign = scene.engine.CreateObject("Sign")->AddComponent<SpeedTrapSign>();
        return trap;
    }
};

TEST_F(SpeedTrapTest, CrossingFastPaysFivePointsPerKmhAndTheSignShowsTheSpeed) {
    // No detector on this car, so the stunt points checked below can come from the trap alone.
    GameObject* car = Car(false);
    SpeedTrap* trap = Trap(15.0f);
    Drive(car, 150.5f, 1.0);
    ASSERT_GT(trap->lastSpeed(), 149.0f);
    EXPECT_LT(trap->lastSpeed(), 152.0f);
    // Worked out from the speed the trap measured, which can differ slightly from the 150.5 km/h
    // asked for. 745 below is 149 x 5, the lowest speed accepted above.
    EXPECT_EQ(trap->lastPoints(), NearMissRules::SpeedTrapPoints(trap->lastSpeed()));
    EXPECT_GE(trap->lastPoints(), 745);
    EXPECT_EQ(stunts->ActualStuntPoints.Get(), trap->lastPoints());
    EXPECT_FLOAT_EQ(stunts->RemainingPointTime, StuntManager::kPointTime);
    EXPECT_EQ(trap->Sign->shownSpeed(), static_cast<int>(trap->lastSpeed()));
}

TEST_F(SpeedTrapTest, CrossingBelowEightyPaysNothingButIsShown) {
    GameObject* car = Car(false);
    SpeedTrap* trap = Trap(10.0f);
    Drive(car, 79.0f, 1.0);
    // Proves that the crossing was measured; otherwise zero points could simply mean that the car
    // missed the trap.
    ASSERT_GT(trap->lastSpeed(), 70.0f);
    EXPECT_EQ(trap->lastPoints(), 0);
    EXPECT_EQ(stunts->ActualStuntPoints.Get(), 0);
    EXPECT_EQ(trap->Sign->shownSpeed(), static_cast<int>(trap->lastSpeed()));
}

TEST_F(SpeedTrapTest, AnotherPlayersCarOnlineGivesTheLocalPlayerNothing) {
    scene.engine.services().Set<IRoomClient>(std::make_shared<test::JoinedRoomClient>());
    GameObject* car = Car(false);
    car->GetComponent<NetworkView>()->ownerActor = 2;
    SpeedTrap* trap = Trap(15.0f);
    trap->IsMultiplayer = true;
    Drive(car, 200.0f, 1.0);
    // Still negative means that no crossing was recorded. The car covers about 55 m and does pass
    // the trap, where its 200 km/h would otherwise pay 1000 points.
    EXPECT_LT(trap->lastSpeed(), 0.0f);
    EXPECT_EQ(stunts->ActualStuntPoints.Get(), 0);
}

}  // namespace
}  // namespace smk
