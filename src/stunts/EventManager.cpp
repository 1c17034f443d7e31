/*
 * Runs one race from grid to results as a chain of phases. OnEnable starts the Sequence routine,
 * which lays the grid, holds it and releases it; from then on Update moves the entrants' progress
 * on and decides when the race ends. EndRace copies the standings and starts a second routine that
 * ends in CleanUp, which returns the phase to Idle so that the object can be enabled for another
 * race. Tracking, ranking and put-backs share entrants_, while opponentsCarControllers and
 * pointers_ list what CleanUp must remove.
 */
#include "stunts/EventManager.h"

#include <algorithm>
#include <cmath>

#include "core/CarNameHolder.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "hud/MiniMapFollowPlayer.h"
#include "hud/MiniMapManager.h"
#include "stunts/RaceGrid.h"
#include "stunts/StartEventTrigger.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarAIDriver.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WaypointRoute.h"

namespace smk {

namespace {
constexpr const char* kCarsFolder = "Cars/";

std::string NameOf(const CarController& car) {
    const CarNameHolder* name = car.gameObject().GetComponent<CarNameHolder>();
    return name ? name->CarName : car.gameObject().name();
}
}  // namespace

// Only an idle event starts: enabling the object again in the middle of a race must not run a
// second Sequence beside the first.
void EventManager::OnEnable() {
    if (phase_ != Phase::Idle) return;
    phase_ = Phase::Grid;
    // Out of gear at once: the player's car cannot drive off while its grid is being laid.
    if (CarController* player = VehicleRegistry::Of(engine()).playerVehicle()) {
        playerCarController = player;
        player->drivetrain.neutralHold = true;
    }
    StartRoutine(Sequence());
}

void EventManager::Start() {
    scene_ = GameplaySceneManager::Instance;
    if (scene_) respawnSub_ = scene_->OnPlayerCarRespawn.Subscribe([this] { OnPlayerRespawn(); });
}

void EventManager::OnDestroy() {
    // scene_ is a raw pointer, so it is used only while it is still the current Instance; a
    // manager that has gone or been replaced is not touched.
    if (GameplaySceneManager::Instance == scene_ && scene_ && respawnSub_ != 0)
        scene_->OnPlayerCarRespawn.Unsubscribe(respawnSub_);
    respawnSub_ = 0;
}

Routine EventManager::Sequence() {
    co_await WaitForSeconds(kGridDelay);
    BuildGrid();
    phase_ = Phase::Held;
    heldUntil_ = engine().time().time() + kCountdown;
    co_await WaitForSeconds(kCountdown);
    Release();
}

// ---- the grid ----

void EventManager::BuildGrid() {
    std::vector<std::shared_ptr<Template>> cars = Resources::Of(engine()).LoadTemplatesIn(kCarsFolder);
    const WaypointRoute* route = Waypoints.Get();
    // The course comes before the entrants because each RaceProgress is made from it.
    course_ = route ? RaceCourse(route->waypoints, route->closed, Laps) : RaceCourse();
    entrants_.clear();
    results_.clear();
    abandoned_ = false;
    rewardPaid_ = 0;
    firstFinish_ = -1.0;
    offCourseFor_ = 0.0;
    const int slots = static_cast<int>(SpawnPoints.size());
    // Stops one short of the last slot: with 4 slots the opponents get 0 to 2 and the player 3.
    // Templates stay in the list after a draw, so the same car can appear twice.
    for (int slot = 0; slot + 1 < slots && !cars.empty(); ++slot) {
        const int pick = engine().random().Range(0, static_cast<int>(cars.size()));
        if (CarController* car = CreateOpponent(*cars[static_cast<size_t>(pick)], slot)) {
            // The values stop at putBack, so putBackPoint keeps its default of -1. An opponent
            // that could not be made gets no entry.
            entrants_.push_back({car, NameOf(*car), false, slot, RaceProgress(course_), -1.0, 0.0f, 0.0f, 0.0, 0});
        }
    }
    if (CarController* player = VehicleRegistry::Of(engine()).playerVehicle(); player && slots > 0) {
        PlacePlayer(*player);
        entrants_.push_back({player, NameOf(*player), true, slots - 1, RaceProgress(course_), -1.0, 0.0f, 0.0f, 0.0, 0});
    }
}

// Returns null when the slot's point is gone or the template yields no CarController. A car that
// is returned is also in opponentsCarControllers, which Release and CleanUp go through to free and
// remove it.
CarController* EventManager::CreateOpponent(const Template& carTemplate, int slot) {
    const GameObject* point = SpawnPoints[static_cast<size_t>(slot)].Get();
    if (!point) return nullptr;
    const Vector3 at = point->transform().position() + Vector3::up * kSlotLift;
    GameObject* obj = carTemplate.Instantiate(engine(), at, point->transform().rotation(), OpponentContainer.Get());
    CarController* car = obj ? obj->GetComponent<CarController>() : nullptr;
    if (!car) {
        if (obj) engine().DestroyImmediate(obj);
        return nullptr;
    }
    // The template is the player's car: what only the player's car does (its handling set-up for
    // the whole scene, its near-miss bonuses, its respawn) is not an opponent's.
    RaceGrid::MakeOpponent(engine(), *obj);
    if (OpponentPointer) {
        if (GameObject* marker = OpponentPointer->Instantiate(engine(), at, Quaternion::identity, OpponentContainer.Get())) {
            if (auto* follow = marker->GetComponent<MiniMapFollowPlayer>()) {
                follow->SetTarget(obj);
                if (MiniMapManager::Instance) MiniMapManager::Instance->RegisterRacePointer(follow);
            }
            pointers_.emplace_back(marker);
        }
    }
    car->drivetrain.neutralHold = true;
    opponentsCarControllers.emplace_back(car);
    AddDriver(*car);
    return car;
}

void EventManager::AddDriver(CarController& car) {
    auto* ai = car.gameObject().AddComponent<CarAIDriver>();
    ai->navigationMode = CarAIDriver::NavigationMode::FollowWaypoints;
    ai->waypointsContainer = Waypoints;
    ai->nextWaypointPassDistance = kNextWaypointPassDistance;
    ai->smoothedSteer = false;
    ai->useRaycasts = true;
    ai->obstacleLayers = OpponentRaycastMask;
    ai->raycastLength = kRayLength;
    ai->raycastAngle = kRayAngle;
}

void EventManager::PlacePlayer(CarController& car) {
    playerCarController = &car;
    car.drivetrain.neutralHold = true;
    PutOnSlot(car, static_cast<int>(SpawnPoints.size()) - 1);
}

// Frozen, moved onto the slot, frozen again: nothing of how it moved before goes with it.
void EventManager::PutOnSlot(CarController& car, int slot) {
    if (slot < 0 || slot >= static_cast<int>(SpawnPoints.size())) return;
    const GameObject* point = SpawnPoints[static_cast<size_t>(slot)].Get();
    if (!point) return;
    RaceGrid::Freeze(car);
    car.transform().SetPositionAndRotation(point->transform().position() + Vector3::up * kSlotLift,
                                           point->transform().rotation());
    RaceGrid::Freeze(car);
}

// Frees the held cars and starts the race clock in one step, so finish times count from the same
// moment.
void EventManager::Release() {
    for (const Ref<CarController>& car : opponentsCarControllers)
        if (car) car->drivetrain.neutralHold = false;
    if (CarController* player = playerCarController.Get()) player->drivetrain.neutralHold = false;
    releasedAt_ = engine().time().time();
    phase_ = Phase::Racing;
}

// ---- the race ----

double EventManager::countdownLeft() const {
    if (phase_ != Phase::Held) return 0.0;
    // Clamped, because a frame can fall past heldUntil_ before Release has run.
    return std::max(0.0, heldUntil_ - engine().time().time());
}

double EventManager::raceTime() const {
    if (phase_ != Phase::Racing && phase_ != Phase::Results) return 0.0;
    return engine().time().time() - releasedAt_;
}

void EventManager::Update() {
    if (phase_ == Phase::Held || phase_ == Phase::Racing) TrackPlayerCar();
    if (phase_ != Phase::Racing) return;
    Track(engine().time().deltaTime());
    if (abandoned_) {
        EndRace(true);
    } else if (Over()) {
        EndRace(false);
    }
}

// A swap from the car icons replaces the player's car where it stands: the race goes on with the
// new car (held on its slot again while the grid is held).
void EventManager::TrackPlayerCar() {
    CarController* now = VehicleRegistry::Of(engine()).playerVehicle();
    // Slot and progress stay with the entrant, so a swap does not restart its race. With no player
    // car at the moment, the entry is left as it is.
    for (Entrant& e : entrants_) {
        if (!e.player || !now || e.car.Get() == now) continue;
        e.car = now;
        e.carName = NameOf(*now);
        playerCarController = now;
        if (phase_ == Phase::Held) {
            now->drivetrain.neutralHold = true;
            PutOnSlot(*now, e.slot);
        }
    }
}

void EventManager::Track(double dt) {
    const float fallHeight = VehicleSettings::Of(engine()).respawnHeight;
    for (Entrant& e : entrants_) {
        CarController* car = e.car.Get();
        // A car through the finish is no longer tracked, so its time and distance are fixed and a
        // player who then drives off cannot abandon the race.
        if (!car || e.finishTime >= 0.0) continue;
        const Vector3 at = car->transform().position();
        e.progress.Update(at);
        e.distance = e.progress.Distance(at);
        if (e.progress.finished()) {
            Finish(e);
            continue;
        }
        if (!e.player) {
            KeepOpponentGoing(e, *car, fallHeight);
            continue;
        }
        const bool off = e.progress.OffCourse(at) > kOffCourseDistance;
        // Counts unbroken time only: after 6 s off the course, one frame back on it starts the
        // count from 0 again.
        offCourseFor_ = off ? offCourseFor_ + dt : 0.0;
        if (offCourseFor_ >= kOffCourseSeconds) abandoned_ = true;
    }
}

// An opponent has no respawn of its own: one that fell off the map, or got stuck, is put back on
// the course.
void EventManager::KeepOpponentGoing(Entrant& e, CarController& car, float fallHeight) {
    const double now = raceTime();
    // The mark moves only on a gain of more than kStallGain, so rocking on the spot does not pass
    // for progress: from a best of 100 m, 101.5 m leaves the stall clock running and 102.5 m
    // resets it. The first call sets the mark, as bestAt is still 0.
    if (e.bestAt <= 0.0 || e.distance > e.best + kStallGain) {
        e.best = e.distance;
        e.bestAt = now;
    }
    const bool fell = car.transform().position().y < fallHeight;
    if (!fell && now - e.bestAt < kStallSeconds) return;
    // Compared before putBackPoint is overwritten: if the last passed point is still the one noted
    // at the previous put-back, that spot did not help, so PutOnCourse is asked for the next one.
    const bool again = e.progress.lastPoint() == e.putBackPoint;
    PutOnCourse(car, e, again);
    e.putBackPoint = e.progress.lastPoint();
    // Gives the car a fresh ten seconds. best is kept, so it has to get beyond its old mark, not
    // just beyond the put-back point.
    e.bestAt = now;
    ++e.putBack;
}

void EventManager::Finish(Entrant& e) {
    // Must be set before PayReward, which ranks the player through Standings by this time.
    e.finishTime = raceTime();
    e.distance = course_.RaceLength();
    if (firstFinish_ < 0.0) firstFinish_ = e.finishTime;
    if (e.player) {
        PayReward();
        return;
    }
    if (CarController* car = e.car.Get())
        if (auto* ai = car->gameObject().GetComponent<CarAIDriver>()) ai->maximumSpeed = kCoolDownSpeed;
}

// A car that no longer exists counts as done, so it cannot hold the race open, and a race with no
// entrants is over at once. Otherwise a first finish at 80 s closes the race at 125 s.
bool EventManager::Over() const {
    bool everyone = true;
    for (const Entrant& e : entrants_) everyone = everyone && (e.finishTime >= 0.0 || !e.car);
    if (everyone) return true;
    return firstFinish_ >= 0.0 && raceTime() - firstFinish_ >= kFinishWindow;
}

// The pointers lead into entrants_, so use them before BuildGrid or CleanUp changes it. The stable
// sort keeps grid order on equal values, which puts the player, added last, behind an opponent it
// ties with.
std::vector<const EventManager::Entrant*> EventManager::Standings() const {
    std::vector<const Entrant*> order;
    for (const Entrant& e : entrants_) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Entrant* a, const Entrant* b) {
        const bool fa = a->finishTime >= 0.0, fb = b->finishTime >= 0.0;
        if (fa != fb) return fa;
        if (fa) return a->finishTime < b->finishTime;
        return a->distance > b->distance;
    });
    return order;
}

const EventManager::Entrant* EventManager::player() const {
    for (const Entrant& e : entrants_)
        if (e.player) return &e;
    return nullptr;
}

int EventManager::playerPosition() const {
    const std::vector<const Entrant*> order = Standings();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i]->player) return static_cast<int>(i) + 1;
    return 0;
}

double EventManager::offCourseLeft() const {
    if (phase_ != Phase::Racing || offCourseFor_ <= 0.0) return -1.0;
    return std::max(0.0, kOffCourseSeconds - offCourseFor_);
}

void EventManager::PayReward() {
    if (entrants_.size() < 2) return;  // a grid of one is a drive, not a race
    // Already final: cars still racing can only finish behind, and the player is tracked last in a
    // frame.
    const int place = playerPosition();
    constexpr int kPlaces = static_cast<int>(std::size(kPlaceBonus));
    if (place < 1) return;
    // Places past the table get its last bonus: place 8 is cut to 6 and pays 500.
    rewardPaid_ = kPlaceBonus[std::min(place, kPlaces) - 1];
    if (StuntManager* stunts = StuntManager::Of(engine())) stunts->AddBonus({StuntBonusKind::Race, rewardPaid_, 0.0f});
}

// Names and numbers are copied because CleanUp empties entrants_; results_ stays readable until
// the next BuildGrid. Moving to Results stops Update from ending the race twice.
void EventManager::EndRace(bool abandoned) {
    abandoned_ = abandoned;
    results_.clear();
    for (const Entrant* e : Standings()) results_.push_back({e->carName, e->player, e->finishTime, e->distance});
    phase_ = Phase::Results;
    ++racesEnded_;
    engine().log().Info(abandoned ? "The race was left" : "The race is over");
    StartRoutine(ShowResultsThenClean());
}

Routine EventManager::ShowResultsThenClean() {
    co_await WaitForSeconds(kResultsSeconds);
    CleanUp();
}

void EventManager::CleanUp() {
    VehicleRegistry& registry = VehicleRegistry::Of(engine());
    for (const Ref<CarController>& car : opponentsCarControllers)
        if (CarController* c = car.Get()) registry.DestroyVehicle(c);
    for (const Ref<GameObject>& marker : pointers_)
        if (GameObject* m = marker.Get()) engine().Destroy(m);
    if (CarController* player = playerCarController.Get()) player->drivetrain.neutralHold = false;
    opponentsCarControllers.clear();
    pointers_.clear();
    entrants_.clear();
    playerCarController = nullptr;
    // Idle has to come before the trigger is armed and the object switched off, as OnEnable turns
    // away any other phase.
    phase_ = Phase::Idle;
    if (StartEventTrigger* trigger = Trigger.Get()) trigger->Arm();
    gameObject().SetActive(false);
}

// ---- respawns ----

void EventManager::OnPlayerRespawn() {
    CarController* car = VehicleRegistry::Of(engine()).playerVehicle();
    if (!car || (phase_ != Phase::Held && phase_ != Phase::Racing)) return;
    for (const Entrant& e : entrants_) {
        if (!e.player || e.finishTime >= 0.0) continue;
        PutOnCourse(*car, e);
        offCourseFor_ = 0.0;
    }
}

// Back where the car last was on the course: on its slot until it has crossed the start line, then
// on the last point it passed, facing the next one, standing.
void EventManager::PutOnCourse(CarController& car, const Entrant& e, bool further) {
    const bool held = phase_ == Phase::Held;
    if (held || !e.progress.started() || course_.count() == 0) {
        PutOnSlot(car, e.slot);
        return;
    }
    int from = e.progress.lastPoint();
    // With last point 4 and next 5 the car goes to 5 facing 6, but stays on 4 if nothing follows
    // 5, since it would have no point to face.
    if (further && course_.Next(e.progress.nextPoint()) >= 0) from = e.progress.nextPoint();
    const int toward = course_.Next(from);
    Vector3 heading = toward >= 0 ? course_.At(toward) - course_.At(from) : car.transform().forward();
    heading.y = 0.0f;
    // x comes before z because yaw 0 looks along +z: a heading of (3, 0, 0) gives 90 degrees. Only
    // yaw is set, so the car stands level even where the course climbs.
    const float yaw = std::atan2(heading.x, heading.z) * Mathf::Rad2Deg;
    car.Halt();
    car.transform().SetPositionAndRotation(course_.At(from) + Vector3::up * kSlotLift, Quaternion::Euler(0.0f, yaw, 0.0f));
}

}  // namespace smk
