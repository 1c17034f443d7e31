#include "stunts/FracturableObject.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Template.h"
#include "vehicle/CarAIDriver.h"
#include "vehicle/CarController.h"

namespace smk {

void FracturableObject::Fracture(const Vector3& CollisionDirection, const Vector3& CollisionPoint, GameObject* origin,
                                 float explosionForce, float explosionRadious) {
    Chain chain{this};
    Fracture(CollisionDirection, CollisionPoint, origin, explosionForce, explosionRadious, chain);
}

void FracturableObject::Fracture(const Vector3& direction, const Vector3& point, GameObject* origin, float force,
                                 float radius, Chain& chain) {
    // An exploding prop is busy setting its neighbours off, and a hidden prop is gone: neither
    // reacts again (a second blast of the same barrel would throw its pieces twice).
    if (exploding_ || broken_) return;
    switch (BreakType) {
        case breakType::InstanceTemplate:
            Shatter(direction, point);
            Hide();
            break;
        case breakType::Disable:
            Hide();
            break;
        case breakType::Explode:
            Explode(chain);
            Hide();
            break;
        case breakType::EnableRigid:
            Loosen(origin, force, radius);
            break;
        case breakType::Collectible:
            if (IsLocalPlayerCar(origin, IsMultiplayer)) {
                Shatter(direction, point);
                Hide();
            }
            break;
    }
    Raise();
}

bool FracturableObject::IsLocalPlayerCar(const GameObject* origin, bool online) {
    if (!origin) return false;
    if (online) {
        const NetworkView* view = origin->GetComponentInParent<NetworkView>();
        return view && view->IsMine();
    }
    const CarController* car = origin->GetComponentInParent<CarController>();
    return car && !car->gameObject().GetComponent<CarAIDriver>();
}

void FracturableObject::Start() {
    if (const GameplaySceneManager* scene = GameplaySceneManager::Instance) IsMultiplayer = scene->IsMultiplayerEnabled;
}

void FracturableObject::Shatter(const Vector3& direction, const Vector3& point) {
    if (!FractureTemplate) return;
    const Vector3 at = transform().position();
    GameObject* made = FractureTemplate->Instantiate(engine(), at, transform().rotation());
    if (!made) return;
    lastFracture_ = made;
    if (PiecesLifetime > 0.0f) engine().Destroy(made, PiecesLifetime);
    if (direction == Vector3::zero || point == Vector3::zero) return;
    const Vector3 push = (direction - at) * kPiecePush;
    for (Rigidbody* piece : made->GetComponentsInChildren<Rigidbody>())
        piece->AddForceAtPosition(push, point, ForceMode::Impulse);
}

void FracturableObject::Explode(Chain& chain) {
    exploding_ = true;
    const Vector3 at = transform().position();
    for (Collider* c : PhysicsWorld::Of(engine()).OverlapSphere(at, ExplosionRadious)) {
        FracturableObject* other = c->gameObject().GetComponentInParent<FracturableObject>();
        // Each prop of a chain of blasts is touched once, however many blasts reach it; a prop
        // an earlier blast of the chain already hid is skipped.
        if (!other || other == this || !chain.insert(other).second) continue;
        if (!other->gameObject().activeInHierarchy()) continue;
        other->Fracture(Vector3::zero, Vector3::zero, &gameObject(), ExplosionForce, ExplosionRadious, chain);
    }
    exploding_ = false;
    if (FractureTemplate) {
        GameObject* blast = FractureTemplate->Instantiate(engine(), at, transform().rotation());
        lastFracture_ = blast;
        if (blast && PiecesLifetime > 0.0f) engine().Destroy(blast, PiecesLifetime);
    }
}

void FracturableObject::Loosen(const GameObject* origin, float force, float radius) {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    if (body->isKinematic()) {
        // A prop that stood on the map has no speed of its own; what the physics made of its
        // placement (a kinematic body set where it stands) must not throw it once it is loose.
        body->SetKinematic(false);
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
    body->WakeUp();
    if (force != 0.0f && radius != 0.0f && origin)
        body->AddExplosionForce(force, origin->transform().position(), radius, 0.0f, explosionForceMode);
}

void FracturableObject::Hide() {
    broken_ = true;
    gameObject().SetActive(false);
}

void FracturableObject::Raise() {
    ++events_;
    OnFractureEvent.Invoke();
}

}  // namespace smk
