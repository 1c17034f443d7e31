/*
 * Runs the stored builder inside an Engine::BuildScope, or returns null when there is no builder.
 */
#include "engine/resources/Template.h"

#include "engine/core/Engine.h"

namespace smk {

GameObject* Template::Instantiate(Engine& engine, GameObject* parent) const {
    if (!builder_) return nullptr;
    Engine::BuildScope scope(engine);
    return builder_(engine, parent);
}

GameObject* Template::Instantiate(Engine& engine, const Vector3& position, const Quaternion& rotation,
                                  GameObject* parent) const {
    if (!builder_) return nullptr;
    Engine::BuildScope scope(engine);
    GameObject* root = builder_(engine, parent);
    // The pose is set while the build scope is still open, so it is in place before the scope
    // ends.
    if (root) root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

}  // namespace smk
