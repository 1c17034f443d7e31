/*
 * Reports the player's car to the StuntManager: its speed, drift and air state in Update, and the
 * hit points it touches as they happen. Feeds decides for both paths whether this car counts, so
 * cars driven by others stay silent. After a chain break the frame reports pause until a fixed
 * step has run, because the controller's readings may still describe the car before the break.
 */
#include "stunts/StuntPointManager.h"

#include <optional>
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "stunts/HitPoint.h"
#include "stunts/StuntFrame.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void StuntPointManager::Start() {
    if (!Controller) Controller = GetComponent<CarController>();
    if (!view) view = GetComponent<NetworkView>();
    if (GameplaySceneManager::Instance) IsMultiplayer = GameplaySceneManager::Instance->IsMultiplayerEnabled;
    // For another player's car in a room no manager is looked up here; Feeds also checks
    // ownership, which covers a manager set beforehand.
    if (!IsMultiplayer || !view || view->IsMine()) {
        if (!Manager) Manager = StuntManager::Of(engine());
    }
    scene_ = GameplaySceneManager::Instance;
    if (scene_) chainBreakSub_ = scene_->OnStuntChainBreak.Subscribe([this] { waitForStep_ = true; });
}

void StuntPointManager::OnDestroy() {
    if (scene_ && chainBreakSub_ != 0) scene_->OnStuntChainBreak.Unsubscribe(chainBreakSub_);
    chainBreakSub_ = 0;
}

// Every fixed step refreshes the controller's readings before the frame's Update reads them.
void StuntPointManager::FixedUpdate() { waitForStep_ = false; }

bool StuntPointManager::Feeds() const {
    if (!Manager || !Controller) return false;
    if (IsMultiplayer && view && !view->IsMine()) return false;
    // A car built from the same template for someone else (a rival of a race) is not the player's.
    const CarController* player = VehicleRegistry::Of(engine()).playerVehicle();
    // With no player car registered, this car counts; once there is one, it must be this
    // controller.
    return player == nullptr || player == Controller.Get();
}

void StuntPointManager::Update() {
    if (waitForStep_ || !Feeds()) return;
    StuntManager& m = *Manager;
    const CarController& c = *Controller;
    m.Speed = c.speed();
    m.DriftingNow = c.speed() > kDriftMinSpeed && c.direction() == kForward && c.isDrifting();
    m.DriftAngle = c.driftAngle();
    m.isOnRoad = c.isOnRoad();
    GroundTest(m);
}

void StuntPointManager::GroundTest(StuntManager& m) {
    std::optional<float> distance;
    const bool allGrounded = Controller->isGrounded();
    if (!allGrounded) {
        const Transform& t = transform();
        const Vector3 down = t.up() * -1.0f;
        // The ray follows the car's own down, and no hit within 200 leaves distance empty, which
        // StuntFrame::GroundTest reads as grounded with height 0. A hit at 4.0 under an upright
        // car means airborne with jump height 4.0.
        if (auto hit = PhysicsWorld::Of(engine()).Raycast(t.position(), down, StuntFrame::kGroundRayLength,
                                                          GroundCheckMask, QueryTriggerInteraction::Ignore)) {
            distance = hit->distance;
        }
    }
    const StuntFrame::GroundResult r = StuntFrame::GroundTest(allGrounded, distance, transform().eulerAngles(), m.JumpHeight);
    m.IsGrounded = r.grounded;
    m.JumpHeight = r.jumpHeight;
}

void StuntPointManager::OnCollisionEnter(const Collision& collision) { Hit(collision.gameObject.Get()); }

void StuntPointManager::OnTriggerEnter(Collider& other) { Hit(&other.gameObject()); }

void StuntPointManager::Hit(GameObject* other) {
    if (!other || !Feeds()) return;
    HitPoint* point = other->GetComponent<HitPoint>();
    if (!point) point = other->GetComponentInParent<HitPoint>();
    if (!point) return;
    const int frame = engine().time().frameCount();
    // Several contacts with one hit point can arrive in the same frame; a repeat of the last one
    // is dropped so that it pays once.
    if (lastHit_ == point && lastHitFrame_ == frame) return;
    lastHit_ = point;
    lastHitFrame_ = frame;
    Manager->BreakPoints(point->Type, point->AddPoints);
    point->Consume();
}

}  // namespace smk
