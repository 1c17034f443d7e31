/*
 * Copies the target's position and heading to the marker each frame. Start sets the scale by type,
 * and for the player's marker also hooks the spawn event so that each new car recolours it.
 */
#include "hud/MiniMapFollowPlayer.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "hud/PointerPaint.h"

namespace smk {

void MiniMapFollowPlayer::Start() {
    switch (Type) {
        case PointerType::player:
            transform().SetLocalScale(Vector3::one);
            if (GameplaySceneManager* m = GameplaySceneManager::Instance) {
                spawnSub_ = m->OnPlayerCarSpawn.Subscribe([this] { SetPlayerPointerVoid(); });
                subscribed_ = true;
            }
            // Colours a car that spawned before the subscription.
            SetPlayerPointerVoid();
            break;
        case PointerType::opponent: transform().SetLocalScale(Vector3::one * kOpponentScale); break;
        case PointerType::police: transform().SetLocalScale(Vector3::one); break;
        case PointerType::camera: break;
    }
}

void MiniMapFollowPlayer::OnDestroy() {
    if (subscribed_ && GameplaySceneManager::Instance) GameplaySceneManager::Instance->OnPlayerCarSpawn.Unsubscribe(spawnSub_);
}

void MiniMapFollowPlayer::SetPlayerPointerVoid() { StartRoutine(Colour()); }

Routine MiniMapFollowPlayer::Colour() {
    // The paint is looked up at the end of the frame, after the other spawn handlers have run.
    co_await WaitForEndOfFrame();
    color = PointerPaint::ForCar(engine(), PointerPaint::PlayerCarName(engine()), kPaintBoost);
}

void MiniMapFollowPlayer::Update() {
    if (Type == PointerType::opponent && !Target) {
        // The manager's search for a free marker takes inactive ones, so hiding it returns it to
        // the pool.
        gameObject().SetActive(false);  // the car left or respawned: the slot is free again
        return;
    }
    GameObject* t = Target.Get();
    if (!t) return;
    transform().SetPosition(t->transform().position());
    // Only the yaw is taken, so the marker stays flat when the car pitches or rolls.
    transform().SetEulerAngles({0.0f, t->transform().eulerAngles().y, 0.0f});
}

}  // namespace smk
