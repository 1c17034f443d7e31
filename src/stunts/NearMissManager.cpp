/*
 * Runs a coroutine that casts a ray to the left and then to the right, and hands what it meets to
 * HandleHit. That plays the whoosh at any speed the rays look at, and from the scoring speed on
 * passes the object to PassedAiCar, which has it classified, pays the points and reports the pass
 * to the police. Start has to fill in the car and the clips before the routine begins.
 */
#include "stunts/NearMissManager.h"

#include "core/GameplaySceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "stunts/NearMissTraffic.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

void NearMissManager::Start() {
    if (GameplaySceneManager::Instance) IsMultiplayer = GameplaySceneManager::Instance->IsMultiplayerEnabled;
    if (!view) view = GetComponent<NetworkView>();
    if (IsMultiplayer && view && !view->IsMine()) {
        // Returns at once after the destroy request, as the rest of Start would otherwise still
        // launch the ray routine on another player's car.
        engine().Destroy(this);
        return;
    }
    if (!CarController) CarController = GetComponent<smk::CarController>();
    NearMissClips = VehicleSettings::Of(engine()).nearMissClips;
    if (Source) {
        Source->SetVolume(1.0f);
        Source->SetSpatialBlend(1.0f);
        Source->SetMaxDistance(kSourceMaxDistance);
    }
    StartRoutine(RayRoutine());
}

Routine NearMissManager::RayRoutine() {
    for (;;) {
        // The wait stands at the top so that the `continue` below still yields; at the bottom of
        // the loop, a slow car would spin here without giving control back.
        co_await WaitForSeconds(kRayInterval);
        if (!CarController || CarController->speed() <= NearMissRules::kMinSpeed) continue;
        RaycastHit hit;
        if (CastSide(transform().right() * -1.0f, hit)) {
            HandleHit(hit);
            co_await WaitForSeconds(kAfterHitPause);
        }
        // Cast from where the car is after the left side's pause, without a new speed check. Hits
        // on both sides make one round last about 0.03 + 0.3 + 0.3 = 0.63 s.
        if (CastSide(transform().right(), hit)) {
            HandleHit(hit);
            co_await WaitForSeconds(kAfterHitPause);
        }
    }
}

// Takes the first foreign hit in the order RaycastAll lists them. `out` is written only when the
// result is true.
bool NearMissManager::CastSide(const Vector3& direction, RaycastHit& out) const {
    const Vector3 origin = transform().position() + transform().up() * kRayHeight;
    const GameObject& self = gameObject();
    for (const RaycastHit& h : PhysicsWorld::Of(engine()).RaycastAll(origin, direction, RayLenght, layerMask,
                                                                     QueryTriggerInteraction::Ignore)) {
        const Collider* c = h.collider.Get();
        if (!c) continue;
        // The ray starts inside the car's own body: skip every collider of this car.
        bool own = false;
        // Climbs through the parents, so a collider on a child object such as a body part is still
        // recognised as this car's.
        for (const GameObject* g = &c->gameObject(); g; g = g->parent()) own = own || g == &self;
        if (own) continue;
        out = h;
        return true;
    }
    return false;
}

void NearMissManager::HandleHit(const RaycastHit& hit) {
    if (!CarController) return;
    const float speed = CarController->speed();
    Whoosh(speed);
    if (!NearMissRules::PassScores(speed)) return;
    // The collider is looked up only now, so a hit without one has still whooshed but pays
    // nothing.
    const Collider* c = hit.collider.Get();
    if (!c) return;
    PassedAiCar(c->gameObject(), hit.distance, speed);
}

void NearMissManager::Whoosh(float speed) {
    ++whooshes_;
    if (!Source || NearMissClips.empty()) return;
    // The upper bound must be exclusive for the index to stay inside the list; the empty list was
    // turned away above.
    const int i = engine().random().Range(0, static_cast<int>(NearMissClips.size()));
    Source->SetVolume(NearMissRules::WhooshVolume(speed));
    Source->PlayOneShot(NearMissClips[static_cast<size_t>(i)]);
}

void NearMissManager::PassedAiCar(GameObject& car, float distance, float speed) {
    NearMissTraffic::Passed passed = NearMissTraffic::Classify(car);
    if (passed.kind == NearMissTraffic::Kind::None) return;
    const int points = NearMissRules::NearMissPoints(distance, RayLenght, speed);
    pointsPaid_ += points;
    // The points are already in pointsPaid_ here, so that total grows even in a scene without a
    // StuntManager.
    if (StuntManager* m = StuntManager::Of(engine())) m->AddBonus({StuntBonusKind::NearMiss, points, speed});
    if (GameplaySceneManager* scene = GameplaySceneManager::Instance) scene->PlayTrafficSoundEffectHupe();
    NearMissTraffic::CallPolice(engine(), passed, gameObject());
}

}  // namespace smk
