// Stunt scoring in the real driving scene: the points panel on the HUD, hit points along the roads,
// the chain broken by the scene, and a drift with the handbrake banked into "Coins".
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "drive_session.h"

#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "menu/GameData.h"
#include "stunts/HitPoint.h"
#include "stunts/StuntManager.h"
#include "stunts/StuntPointManager.h"
#include "vehicle/CarController.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
using drive_session::kFrame;
// The balance every test here starts from. The first test spells it out as "10,000", so the two
// change together; the others read it back to tell whether anything was banked.
constexpr int kStartCoins = 10000;

struct Drive : drive_session::DriveSession {
    Drive() {
        // The balance goes into the store before the scene loads, so that the scene already finds
        // it there.
        store->SetInt(keys::kCoins, kStartCoins);
        LoadFreeRoam();
    }
    StuntManager& Stunts() { return *StuntManager::Of(engine); }
};

TEST(StuntScene, ThePanelStartsHiddenWithTheBalanceShownAndEveryState) {
    Drive d;
    d.engine.Frame(kFrame);
    StuntManager& m = d.Stunts();
    ASSERT_TRUE(m.StuntPointUI);
    EXPECT_FALSE(m.StuntPointUI->activeSelf());
    ASSERT_TRUE(m.PlayerCurrencyTextBank);
    // The text carries a thousands separator, so it is compared as a string and not as a number.
    EXPECT_EQ(m.PlayerCurrencyTextBank->text, "10,000");
    EXPECT_TRUE(m.StuntPointAnimation->HasState(0, "Broken"));
    EXPECT_TRUE(m.StuntPointAnimation->HasParameter("Blend"));
    EXPECT_TRUE(m.StuntPointMultiplierAnimation->HasState(0, "PointsMultiplierIncrease"));
    EXPECT_TRUE(m.StuntPointMultiplierAnimation->HasState(0, "PointsMultiplierBroken"));
    EXPECT_TRUE(m.StuntPointDisplayAnimation->HasState(0, "StuntPointsDisplayBroken"));
    EXPECT_TRUE(m.StuntIconAnimation->HasState(0, "PointIcon"));
    for (const auto& icon : m.StuntIcons) EXPECT_NE(icon, nullptr);
}

TEST(StuntScene, ThePlayersCarFeedsTheScoringAndABonusShowsThePanel) {
    Drive d;
    d.Seconds(2.5);
    ASSERT_NE(d.Car(), nullptr);
    auto* feeder = d.Car()->GetComponent<StuntPointManager>();
    ASSERT_NE(feeder, nullptr);
    EXPECT_EQ(feeder->Manager.Get(), &d.Stunts());
    EXPECT_TRUE(d.Stunts().IsActive);
    // The points are added directly, without driving, so the expected text is exact: 2500 reads
    // "2,500". The panel is looked at only after one more frame.
    d.Stunts().BreakPoints(HitPoint::HitPointType::addInstant, 2500);
    d.engine.Frame(kFrame);
    EXPECT_TRUE(d.Stunts().StuntPointUI->activeSelf());
    EXPECT_EQ(d.Stunts().PointText->text, "2,500");
}

TEST(StuntScene, TheScenesChainBreakLosesThePoints) {
    Drive d;
    d.Seconds(2.5);
    d.Stunts().BreakPoints(HitPoint::HitPointType::addInstant, 700);
    GameplaySceneManager::Instance->OnStuntChainBreak.Invoke();
    // No frame runs between the event and this check: the chain has to be empty as soon as the
    // event's handlers return.
    EXPECT_EQ(d.Stunts().ActualStuntPoints.Get(), 0);
    // Four more seconds give a late bank time to show. The 700 points would otherwise turn up as a
    // balance above 10000.
    d.Seconds(4.0);
    EXPECT_EQ(d.store->GetInt(keys::kCoins, -1), kStartCoins);
}

// Throttle up, then a handbrake drift until the chain has points; the car is left drifting.
CarController* StartDrift(Drive& d) {
    CarController* car = d.Car();
    // Null goes back to the caller, whose ASSERT then ends the test.
    if (!car) return nullptr;
    HeldDriverInputs& held = HeldDriverInputs::On(*car);
    held.value.throttle = 1.0f;
    d.Seconds(4.0);
    held.value.steer = 1.0f;
    held.value.handbrake = 1.0f;
    // Stops at 100 points or after 120 frames, whichever comes first, so fewer than 100 is
    // possible; the callers therefore assert that the chain is above 0. The held throttle, steer
    // and handbrake stay set on return.
    for (int i = 0; i < 120 && d.Stunts().ActualStuntPoints.Get() < 100; ++i) d.engine.Frame(kFrame);
    return car;
}

// After a break, the chain stays empty: nothing of the car before the break is scored.
void ExpectNothingScoredAfterTheBreak(Drive& d, const char* what) {
    // The chain is checked on each of the 360 frames and not just at the end, because one that
    // grew and was then banked or lost would read 0 again. A failed ASSERT leaves this helper
    // only; the calling test goes on.
    for (int i = 0; i < 60 * 6; ++i) {
        d.engine.Frame(kFrame);
        ASSERT_EQ(d.Stunts().ActualStuntPoints.Get(), 0)
            << what << ": frame " << i + 1 << " after the break, speed " << d.Stunts().Speed << " drift "
            << d.Stunts().DriftAngle;
    }
    EXPECT_EQ(d.store->GetInt(keys::kCoins, -1), kStartCoins) << what;
    // The drift test below takes this key's appearance as the sign of a bank, so its absence rules
    // out a bank that left the coins unchanged.
    EXPECT_FALSE(d.store->HasKey(keys::kPlayerLevelPoints)) << what;
}

TEST(StuntScene, ARespawnMidDriftLosesTheChainAndScoresNothingOfTheOldCarState) {
    Drive d;
    d.Seconds(2.5);
    CarController* car = StartDrift(d);
    ASSERT_NE(car, nullptr);
    ASSERT_GT(d.Stunts().ActualStuntPoints.Get(), 0) << "speed " << car->speed() << " drift " << car->driftAngle();
    GameplaySceneManager& scene = *GameplaySceneManager::Instance;
    bool broken = false;
    // Subscribed before the respawn is asked for, so a break raised inside that call is noticed as
    // well as one raised some frames later.
    scene.OnStuntChainBreak.Subscribe([&] { broken = true; });
    scene.LoadAndApplyCarPosition();
    // The loop ends with the frame that broke the chain, so the checks below see the car before
    // any further frame has run.
    for (int i = 0; i < 120 && !broken; ++i) d.engine.Frame(kFrame);
    ASSERT_TRUE(broken);
    EXPECT_EQ(d.Stunts().ActualStuntPoints.Get(), 0);
    // Moved but not yet stepped, the controller still reports the drift from before the respawn.
    const float oldSpeed = car->speed();
    // Without an old speed above the drift threshold, the zeros expected below would prove
    // nothing.
    ASSERT_GT(oldSpeed, StuntPointManager::kDriftMinSpeed);
    // A frame too short for a physics step: the scoring must not see that old drift.
    const double fixedBefore = d.engine.time().fixedTime();
    d.engine.Frame(0.001);
    // Exact equality is right here: with no physics step the fixed time is the same stored value,
    // not a recomputed one.
    ASSERT_EQ(d.engine.time().fixedTime(), fixedBefore) << "the short frame took a physics step";
    EXPECT_FLOAT_EQ(d.Stunts().Speed, 0.0f);
    EXPECT_FALSE(d.Stunts().DriftingNow);
    EXPECT_FLOAT_EQ(d.Stunts().DriftAngle, 0.0f);
    EXPECT_FALSE(d.Stunts().IsMakingPoints);
    EXPECT_EQ(d.Stunts().ActualStuntPoints.Get(), 0);
    // This replaces the full throttle and steer left by StartDrift, which could start a new drift
    // and score points that have nothing to do with the respawn.
    HeldDriverInputs::On(*car).Set(0.0f, 0.0f, 0.0f, 1.0f);  // the car stands where it was put
    ExpectNothingScoredAfterTheBreak(d, "respawn");
    // A respawn moves the same car, while the swap in the next test puts a new one in its place.
    EXPECT_EQ(d.Car(), car);
    EXPECT_LT(d.Stunts().Speed, 1.0f) << "the feeder feeds again once the car has been stepped";
}

TEST(StuntScene, AnInPlaceSwapMidDriftLosesTheChainAndScoresNothingOfTheOldCar) {
    Drive d;
    GameData& data = *Resources::Of(d.engine).LoadData<GameData>(GameData::kResourcePath);
    d.store->SetInt(keys::CarKey(data.CarList[1].CarName, keys::kUnlockedSuffix), 1);
    d.Seconds(2.5);
    CarController* car = StartDrift(d);
    ASSERT_NE(car, nullptr);
    ASSERT_GT(d.Stunts().ActualStuntPoints.Get(), 0) << "speed " << car->speed() << " drift " << car->driftAngle();
    GameplaySceneManager& scene = *GameplaySceneManager::Instance;
    // Spawn is given two flags and no car, so the car to change to is named first.
    scene.PlayerVehicleName = data.CarList[1].CarName;
    scene.Spawn(true, true);
    // Checked straight after Spawn with no frame between, so the break has to happen within that
    // call.
    EXPECT_EQ(d.Stunts().ActualStuntPoints.Get(), 0);
    CarController* fresh = d.Car();
    ASSERT_NE(fresh, nullptr);
    // The old pointer is only compared from here on, never followed, since its car has been
    // replaced.
    EXPECT_NE(fresh, car);
    HeldDriverInputs::On(*fresh).Set(0.0f, 0.0f, 0.0f, 1.0f);  // the new car stands where the old one was
    ExpectNothingScoredAfterTheBreak(d, "swap");
}

TEST(StuntScene, AllFourKindsOfHitPointLieOnTheMap) {
    Drive d;
    std::array<int, 4> count{};
    for (HitPoint* h : d.engine.FindObjectsOfType<HitPoint>()) {
        // The type's value is the index, so a fifth kind of hit point needs a larger array.
        ++count[static_cast<size_t>(h->Type)];
        // Only the reset kind must be solid; the other kinds must be triggers.
        const bool solid = h->Type == HitPoint::HitPointType::reset;
        EXPECT_EQ(h->GetComponent<Collider>()->isTrigger(), !solid) << h->name();
    }
    for (int c : count) EXPECT_GT(c, 0);
}

TEST(StuntScene, AHandbrakeDriftIsBankedIntoCoins) {
    Drive d;
    d.Seconds(2.5);
    CarController* car = d.Car();
    ASSERT_NE(car, nullptr);
    HeldDriverInputs& held = HeldDriverInputs::On(*car);
    held.value.throttle = 1.0f;
    d.Seconds(4.0);
    held.value.steer = 1.0f;
    held.value.handbrake = 1.0f;
    long long best = 0;
    int multiplier = 1;
    for (int i = 0; i < 120; ++i) {
        d.engine.Frame(kFrame);
        // Keeps the highest chain seen, as the value on the last frame may be lower.
        best = std::max<long long>(best, d.Stunts().ActualStuntPoints.Get());
        multiplier = d.Stunts().ActualPointMultiplier;
    }
    held.Set(0.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_GT(best, 0) << "speed " << car->speed() << " drift " << car->driftAngle();
    // The chain may still grow while the car slides to a stop; bank whatever it reached.
    int banked = 0;
    for (int i = 0; i < 60 * 20 && !d.store->HasKey(keys::kPlayerLevelPoints); ++i) {
        // Read before the frame runs, because the frame that banks may also empty the chain. When
        // the loop ends, this holds the amount from just before the bank: 300 points at multiplier
        // 2 give 600, and the coins must read 10600.
        banked = d.Stunts().ActualStuntPoints.Get() * d.Stunts().ActualPointMultiplier;
        d.engine.Frame(kFrame);
    }
    RecordProperty("chainPoints", static_cast<int>(best));
    RecordProperty("multiplier", multiplier);
    RecordProperty("banked", banked);
    ASSERT_TRUE(d.store->HasKey(keys::kPlayerLevelPoints));
    EXPECT_EQ(d.store->GetInt(keys::kCoins, -1), kStartCoins + banked);
    // The best chain is counted without its multiplier, so banked may be larger: 300 against 600
    // passes. Losing that chain and banking a later one of 50 times 2 would fail.
    EXPECT_GE(banked, best);
}

}  // namespace
}  // namespace smk
