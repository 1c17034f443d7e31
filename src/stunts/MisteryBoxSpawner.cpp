/*
 * Scatters two kinds of collectibles around the spawner by casting rays down at random spots and
 * keeping those that land on a suitable surface. Both kinds draw from one seeded generator, so
 * their order matters.
 */
#include "stunts/MisteryBoxSpawner.h"

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Template.h"
#include "stunts/CollectibleSurfaceType.h"

namespace smk {

void MisteryBoxSpawner::Start() {
    random_.Seed(Seed);
    Attempts(MoneyBoard, kMoneyBoardAttempts);
    Attempts(Flamingo, kFlamingoAttempts);
}

void MisteryBoxSpawner::Attempts(const std::shared_ptr<Template>& what, int count) {
    const Vector3 centre = transform().position();
    // The rays reach as far below the ground as the spawner stands above it; at height 0 (or
    // below) they have no length and find nothing.
    const float reach = 2.0f * centre.y;
    PhysicsWorld& world = PhysicsWorld::Of(engine());
    for (int i = 0; i < count; ++i) {
        // Each axis is drawn on its own, so the area is a square: with Radious 100 a corner lies
        // about 141 away.
        const float dx = random_.Range(-Radious, Radious);
        const float dz = random_.Range(-Radious, Radious);
        // Tested after both draws, so a missing template still uses up its numbers and the other
        // kind's spots stay the same.
        if (!what || reach <= 0.0f) continue;
        const Vector3 from{centre.x + dx, centre.y, centre.z + dz};
        auto hit = world.Raycast(from, Vector3::down, reach, rayMask, QueryTriggerInteraction::Ignore);
        if (!hit || !hit->collider) continue;
        const auto* surface = hit->collider->gameObject().GetComponent<CollectibleSurfaceType>();
        if (!surface || surface->type != CollectibleSurfaceType::Type::All) continue;
        const Quaternion upright = Quaternion::FromToRotation(Vector3::up, hit->normal);
        if (what->Instantiate(engine(), hit->point, upright, CollectiblesContainer.Get())) ++spawned_;
    }
}

}  // namespace smk
