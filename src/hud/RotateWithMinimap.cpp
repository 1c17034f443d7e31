/*
 * Start takes the scene's mini-map camera as the target, and each Update copies only its yaw,
 * setting pitch and roll to zero; without a target the object keeps its rotation.
 */
#include "hud/RotateWithMinimap.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace smk {

void RotateWithMinimap::Start() {
    if (GameplaySceneManager* m = GameplaySceneManager::Instance)
        if (m->MiniMapCamera) target = &m->MiniMapCamera->gameObject();
}

void RotateWithMinimap::Update() {
    if (!target) return;
    transform().SetEulerAngles({0.0f, target->transform().eulerAngles().y, 0.0f});
}

}  // namespace smk
