#pragma once
// A prop of the map that the cars can smash: it shatters into the pieces of its fracture template,
// vanishes, explodes and sets off its neighbours, falls loose, or (a collectible) breaks only for
// the local player's own car. The car's FractureObject trigger is what calls Fracture.
#include <memory>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

class Template;

class FracturableObject : public Component {
public:
    enum class breakType : int { InstanceTemplate = 0, Disable = 1, Explode = 2, EnableRigid = 3, Collectible = 4 };
    static constexpr float kDefaultExplosionRadious = 20.0f;
    static constexpr float kDefaultExplosionForce = 1.0f;
    // The pieces get (CollisionDirection - prop) times this as an impulse: a small push away from
    // the car, which then knocks them about itself.
    static constexpr float kPiecePush = -0.0002f;

    breakType BreakType = breakType::InstanceTemplate;
    // The broken version (pieces with rigid bodies) or, for an explosive prop, its blast.
    std::shared_ptr<Template> FractureTemplate;
    float ExplosionRadious = kDefaultExplosionRadious;
    float ExplosionForce = kDefaultExplosionForce;
    // Raised after every fracture request that reaches the prop, also when it stays whole.
    Event<> OnFractureEvent;

    // Scene content: how a loose prop takes the blast of a neighbour, and how long the created
    // pieces lie about before they are cleared away (0: for the rest of the scene).
    ForceMode explosionForceMode = ForceMode::Impulse;
    float PiecesLifetime = 0.0f;
    // Copied from the driving scene's manager when the scene starts: who may take a collectible.
    bool IsMultiplayer = false;

    void Start() override;

    // Breaks the prop. A zero CollisionDirection or CollisionPoint leaves the pieces unpushed;
    // `origin` is what caused the break (a car's trigger, or an exploding prop).
    void Fracture(const Vector3& CollisionDirection, const Vector3& CollisionPoint, GameObject* origin = nullptr,
                  float explosionForce = 0.0f, float explosionRadious = 0.0f);

    // Whether the prop has broken for good (hidden); loose props never are.
    bool broken() const { return broken_; }
    // How many times OnFractureEvent was raised.
    int fractureEvents() const { return events_; }
    // The object the fracture template made last (null before, or once it is gone).
    GameObject* lastFracture() const { return lastFracture_.Get(); }

    // Whether `origin` belongs to the car the local player drives: online its network view is
    // this machine's, alone it is a vehicle-package car with no AI driver.
    static bool IsLocalPlayerCar(const GameObject* origin, bool online);

private:
    using Chain = std::unordered_set<const FracturableObject*>;
    void Fracture(const Vector3& direction, const Vector3& point, GameObject* origin, float force, float radius,
                  Chain& chain);
    void Shatter(const Vector3& direction, const Vector3& point);
    void Explode(Chain& chain);
    void Loosen(const GameObject* origin, float force, float radius);
    void Hide();
    void Raise();

    bool exploding_ = false;
    bool broken_ = false;
    int events_ = 0;
    Ref<GameObject> lastFracture_;
};

}  // namespace smk
