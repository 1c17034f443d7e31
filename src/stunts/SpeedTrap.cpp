/*
 * Measures a car as it enters the trigger. Counts filters out cars that are not the local
 * player's, and a frame check folds several colliders into one crossing. The speed then goes to
 * the sign, and from the paying speed on to the stunt manager and the scene's sound.
 */
#include "stunts/SpeedTrap.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/Collider.h"
#include "stunts/NearMissRules.h"
#include "stunts/SpeedTrapSign.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void SpeedTrap::Start() {
    if (GameplaySceneManager::Instance) IsMultiplayer = GameplaySceneManager::Instance->IsMultiplayerEnabled;
}

bool SpeedTrap::Counts(const CarController& car) const {
    if (!IsMultiplayer) {
        // A race's opponent is a car of the same package, but its speed is not the player's.
        const CarController* player = VehicleRegistry::Of(engine()).playerVehicle();
        // With no player vehicle registered, any car counts.
        return player == nullptr || player == &car;
    }
    const NetworkView* view = car.gameObject().GetComponent<NetworkView>();
    // In a room, a car without a network view does not count.
    return view && view->IsMine();
}

void SpeedTrap::OnTriggerEnter(Collider& other) {
    CarController* car = other.gameObject().GetComponentInParent<CarController>();
    if (!car || !Counts(*car)) return;
    const int frame = engine().time().frameCount();
    // Both must match: the same car in a later frame is measured afresh.
    if (lastCar_ == car && lastFrame_ == frame) return;
    lastCar_ = car;
    lastFrame_ = frame;
    const float speed = car->speed();
    lastSpeed_ = speed;
    if (Sign) Sign->ShowSpeed(speed);
    const int points = NearMissRules::SpeedTrapPoints(speed);
    lastPoints_ = points;
    // A slow crossing has already updated the sign and the last values: at 60 km/h, 60 goes to the
    // sign and 0 points are recorded. At 100 km/h the bonus is 500.
    if (speed < NearMissRules::kSpeedTrapMinSpeed) return;
    if (StuntManager* m = StuntManager::Of(engine())) m->AddBonus({StuntBonusKind::SpeedTrap, points, speed});
    if (GameplaySceneManager* scene = GameplaySceneManager::Instance) scene->PlaySpeedTrapSoundEffect();
}

}  // namespace smk
