/*
 * Draws the collision objects of a Bullet world, and optionally its contacts, as lines in an
 * engine sink. DrawPhysicsWorld lends Bullet a LineAdapter, whose drawLine converts each line,
 * while contacts bypass Bullet's drawing and go straight to the sink. The adapter lives on the
 * stack, so it is attached only while the objects are drawn.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyTags.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsConvert.h"

namespace smk {

namespace {

// Bullet draws shapes through btIDebugDraw; this passes its lines on to the engine's sink.
class LineAdapter : public btIDebugDraw {
public:
    explicit LineAdapter(IPhysicsDebugDraw& sink) : sink_(sink) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& c) override {
        sink_.DrawLine(FromBt(from), FromBt(to), Color(c.x(), c.y(), c.z(), 1.0f));
    }
    // btIDebugDraw declares these pure virtual, so empty bodies are needed; contact points are
    // drawn by DrawContacts instead.
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    IPhysicsDebugDraw& sink_;
    int mode_ = DBG_DrawWireframe;
};

// The order of the tests decides: a trigger shows as a trigger whatever else it is, and a
// kinematic body shows as kinematic even when asleep.
Color ColorOf(const btCollisionObject& o) {
    if (o.getUserIndex2() & BodyTags::kTrigger) return PhysicsDebugColors::kTrigger;
    if (o.getUserIndex() != BodyTags::kRigidbodyKind) return PhysicsDebugColors::kStatic;
    if (o.isKinematicObject()) return PhysicsDebugColors::kKinematic;
    if (o.getActivationState() == ISLAND_SLEEPING) return PhysicsDebugColors::kSleeping;
    return PhysicsDebugColors::kDynamic;
}

btVector3 ToBtColor(const Color& c) { return {c.r, c.g, c.b}; }

void DrawContacts(btCollisionDispatcher& d, IPhysicsDebugDraw& sink) {
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const Vector3 at = FromBt(p.getPositionWorldOnB());
            // The normal has unit length, so the tip lies 0.3 away from the point on body 1,
            // toward body 0.
            const Vector3 tip = at + FromBt(p.m_normalWorldOnB) * PhysicsDebugColors::kContactNormalLength;
            sink.DrawLine(at, tip, PhysicsDebugColors::kContact);
        }
    }
}

}  // namespace

void DrawPhysicsWorld(BulletWorld& bullet, IPhysicsDebugDraw& sink, const PhysicsDebugOptions& options) {
    btDiscreteDynamicsWorld& world = bullet.world();
    LineAdapter adapter(sink);
    world.setDebugDrawer(&adapter);
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& o = *objects[i];
        const btCollisionShape* shape = o.getCollisionShape();
        if (!shape || (!options.triangleMeshes && shape->isConcave())) continue;
        world.debugDrawObject(o.getWorldTransform(), shape, ToBtColor(ColorOf(o)));
    }
    // Without this the world would keep a pointer to an adapter that dies on return.
    world.setDebugDrawer(nullptr);
    if (options.contacts) DrawContacts(bullet.dispatcher(), sink);
}

}  // namespace smk
