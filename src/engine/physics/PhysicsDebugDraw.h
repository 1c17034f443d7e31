#pragma once
// The hook through which a renderer draws the physics world: colliders as wire outlines coloured by
// what they are, and contact points with their normals. The desktop renderer implements the sink.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace smk {

class BulletWorld;

class IPhysicsDebugDraw {
public:
    virtual ~IPhysicsDebugDraw() = default;
    virtual void DrawLine(const Vector3& from, const Vector3& to, const Color& color) = 0;
};

struct PhysicsDebugOptions {
    // The map's triangle mesh is hundreds of thousands of lines; off unless asked for.
    bool triangleMeshes = false;
    bool contacts = true;
};

// The colours of the outlines.
struct PhysicsDebugColors {
    static constexpr Color kStatic{0.6f, 0.6f, 0.6f, 1.0f};
    static constexpr Color kDynamic{0.2f, 1.0f, 0.2f, 1.0f};
    static constexpr Color kSleeping{0.2f, 0.5f, 0.2f, 1.0f};
    static constexpr Color kKinematic{0.3f, 0.5f, 1.0f, 1.0f};
    static constexpr Color kTrigger{1.0f, 0.85f, 0.1f, 1.0f};
    static constexpr Color kContact{1.0f, 0.2f, 0.2f, 1.0f};
    static constexpr float kContactNormalLength = 0.3f;
};

// For the physics world: draws every Bullet object of the world (and its contacts) into the sink.
void DrawPhysicsWorld(BulletWorld& bullet, IPhysicsDebugDraw& sink, const PhysicsDebugOptions& options);

}  // namespace smk
