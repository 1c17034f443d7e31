#pragma once
// A race against AI cars. The event object is inactive at first; its start trigger switches it on
// when a car drives in. Two seconds later it builds the starting grid: an opponent on every slot
// but the last (a car template of "Cars" drawn at random, driven along `Waypoints` by the vehicle
// package's AI driver, with a mini-map marker), and the player's car on the last slot. Every car is
// held in neutral for the three-second count-down, then released; the player's car is out of gear
// from the moment the event starts, so it cannot drive off before it is put on the grid.
//
// Then the race is run here: each car's progress along the course (RaceCourse), the positions,
// the finish of each car with its time, and the results. The race ends once the player and every
// opponent are through the finish, a while after the winner's finish, or when the player leaves
// the race (off the course for too long). The results stand for a few seconds; then the
// opponents and their markers are removed, the event switches itself off and its trigger is armed
// again. A respawn during the race puts the player's car back on the course where it last passed
// a point (on its slot while the grid is held), so the fall costs time, not the race.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "stunts/RaceCourse.h"

namespace smk {

class CarController;
class GameObject;
class GameplaySceneManager;
class MiniMapFollowPlayer;
class StartEventTrigger;
class Template;
class WaypointRoute;

class EventManager : public Component {
public:
    enum class Phase { Idle, Grid, Held, Racing, Results };

    static constexpr double kGridDelay = 2.0;   // s from the trigger to the grid
    static constexpr double kCountdown = 3.0;   // s the grid is held
    static constexpr float kSlotLift = 1.0f;    // m above a slot a car is put
    static constexpr float kNextWaypointPassDistance = 10.0f;
    static constexpr float kRayLength = 5.0f;
    static constexpr float kRayAngle = 10.0f;
    // The race is over this long after its winner's finish, finished or not.
    static constexpr double kFinishWindow = 45.0;
    // Farther than this from the course for that long, the player has left the race.
    static constexpr float kOffCourseDistance = 45.0f;
    static constexpr double kOffCourseSeconds = 10.0;
    static constexpr double kResultsSeconds = 8.0;
    // An opponent that got no further along the course for this long (wedged after a corner, lost
    // in a park) is put back on the course where it last passed a point; stuck again from there
    // (a wreck across the road), on the point after it.
    static constexpr double kStallSeconds = 10.0;
    static constexpr float kStallGain = 2.0f;  // m along the course that count as getting on
    // An opponent through the finish rolls on along the course at this speed (km/h).
    static constexpr float kCoolDownSpeed = 30.0f;
    // Bonus points for the player's place, first to last (paid only with opponents in the race).
    static constexpr int kPlaceBonus[] = {5000, 3000, 2000, 1200, 800, 500};

    struct Entrant {
        Ref<CarController> car;
        std::string carName;
        bool player = false;
        int slot = 0;
        RaceProgress progress;
        double finishTime = -1.0;  // s from the release; -1 until through the finish
        float distance = 0.0f;     // m along the course, as of the last frame
        float best = 0.0f;         // the farthest it got, and when (race clock)
        double bestAt = 0.0;
        int putBack = 0;           // times it was put back on the course
        int putBackPoint = -1;     // the point it was last put back on
    };
    struct Result {
        std::string carName;
        bool player = false;
        double time = -1.0;  // -1: did not finish
        float distance = 0.0f;
    };

    // ---- scene values ----
    std::vector<Ref<GameObject>> SpawnPoints;   // grid slots; the last is the player's
    std::shared_ptr<Template> OpponentPointer;  // the mini-map marker of an opponent
    Ref<WaypointRoute> Waypoints;
    LayerMask OpponentRaycastMask = LayerMask::Everything();
    Ref<GameObject> OpponentContainer;
    std::vector<Ref<CarController>> opponentsCarControllers;
    Ref<CarController> playerCarController;
    // Beyond the grid: the laps of a closed route, the race's phrase (its name on the HUD), and
    // the trigger armed again when the race has been cleaned up.
    int Laps = 1;
    int NamePhrase = -1;
    Ref<StartEventTrigger> Trigger;

    // ---- reading the race ----
    Phase phase() const { return phase_; }
    // s of the count-down left while the grid is held; 0 otherwise.
    double countdownLeft() const;
    // s since the release (the race clock); 0 before it.
    double raceTime() const;
    const RaceCourse& course() const { return course_; }
    // The cars in position order (through the finish by time, then by distance along the course).
    std::vector<const Entrant*> Standings() const;
    // 1-based, 0 while the player is not in the race.
    int playerPosition() const;
    int entrantCount() const { return static_cast<int>(entrants_.size()); }
    const Entrant* player() const;
    // s left to come back to the course; negative while the player is on it.
    double offCourseLeft() const;
    // The final order (empty until the race is over); whether the player left it.
    const std::vector<Result>& results() const { return results_; }
    bool abandoned() const { return abandoned_; }
    int rewardPaid() const { return rewardPaid_; }
    // Races this event has run to their end since the scene started.
    int racesEnded() const { return racesEnded_; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine Sequence();
    void BuildGrid();
    CarController* CreateOpponent(const Template& car, int slot);
    void AddDriver(CarController& car);
    void PlacePlayer(CarController& car);
    void Release();
    void Track(double dt);
    void TrackPlayerCar();
    void Finish(Entrant& e);
    void KeepOpponentGoing(Entrant& e, CarController& car, float fallHeight);
    bool Over() const;
    void EndRace(bool abandoned);
    void PayReward();
    Routine ShowResultsThenClean();
    void CleanUp();
    void OnPlayerRespawn();
    void PutOnCourse(CarController& car, const Entrant& e, bool further = false);
    void PutOnSlot(CarController& car, int slot);

    Phase phase_ = Phase::Idle;
    RaceCourse course_;
    std::vector<Entrant> entrants_;
    std::vector<Ref<GameObject>> pointers_;
    std::vector<Result> results_;
    double releasedAt_ = 0.0;
    double heldUntil_ = 0.0;
    double firstFinish_ = -1.0;
    double offCourseFor_ = 0.0;
    bool abandoned_ = false;
    int rewardPaid_ = 0;
    int racesEnded_ = 0;
    GameplaySceneManager* scene_ = nullptr;
    int respawnSub_ = 0;
};

}  // namespace smk
