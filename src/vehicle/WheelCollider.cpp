/*
 * Simulates one wheel as a ray cast down its suspension, with no rolling body of its own. Each
 * step Simulate finds the ground, turns the compression into a spring and damper force, then has
 * Grip solve the wheel's spin and tyre forces and push the car's body. Off the ground the contact
 * state is cleared and just the spin goes on. The contact, compression and spin left by one step
 * feed the next, so Simulate should run once per physics step, either from FixedUpdate or, with
 * steppedByOwner set, from the owner.
 */
#include "vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/SuspensionLoad.h"
#include "vehicle/TyreModel.h"

namespace smk {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * Mathf::PI);
constexpr float kTwoPi = 2.0f * Mathf::PI;
}  // namespace

Rigidbody* WheelCollider::attachedRigidbody() const {
    // Looked up on first use and again whenever the reference is empty, hence the cast in a const
    // getter.
    if (!body_) const_cast<WheelCollider*>(this)->body_ = GetComponentInParent<Rigidbody>();
    return body_.Get();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // In the air `hit` is left as the caller passed it.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::rpm() const { return omega_ * kRadPerSecToRpm; }

float WheelCollider::totalSlip() const {
    return grounded_ ? std::fabs(hit_.forwardSlip) + std::fabs(hit_.sidewaysSlip) : 0.0f;
}

Vector3 WheelCollider::mountPoint() const { return transform().TransformPoint(center); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Vector3 up = transform().up();
    // The wheel centre hangs below the mount by the unused travel: with 0.2 m of travel and a
    // compression of 0.25 it sits 0.15 m down. Compression is capped at 1, so the wheel isn't
    // drawn above its mount.
    position = mountPoint() - up * ((1.0f - compression_) * suspensionDistance);
    rotation = transform().rotation() * Quaternion::Euler(spinDegrees_, steerAngle, 0.0f);
}

void WheelCollider::RecomputeSprungMasses(Rigidbody& body) {
    std::vector<WheelCollider*> wheels = body.gameObject().GetComponentsInChildren<WheelCollider>(true);
    std::vector<Vector3> local;
    local.reserve(wheels.size());
    for (WheelCollider* w : wheels) {
        // Positions are taken from the centre of mass, in the body's own axes, as the split of the
        // weight depends on where each wheel stands around it.
        local.push_back(body.transform().InverseTransformPoint(w->mountPoint()) - body.centerOfMass());
    }
    const std::vector<float> shares = SuspensionLoad::SprungMasses(local, body.mass());
    // Shares come back in the order of the positions. All wheels of the body are set together, so
    // one wheel's first step serves the others too.
    for (size_t i = 0; i < wheels.size(); ++i) wheels[i]->sprungMass_ = shares[i];
}

void WheelCollider::FixedUpdate() {
    if (!steppedByOwner) Simulate(engine().time().fixedDeltaTime());
}

void WheelCollider::OnDisable() { Leave(); }

// Forgets the contact but keeps omega_ and the drawn angle, so a wheel that leaves the ground goes
// on turning. Clearing grounded_ also makes the next landing take its damper speed from
// ClosingRate.
void WheelCollider::Leave() {
    grounded_ = false;
    absHeld_ = false;
    tcsHeld_ = false;
    holding_ = false;
    compression_ = 0.0f;
    lastRawCompression_ = 0.0f;
    hit_ = WheelHit{};
}

WheelCollider::Cast WheelCollider::CastGround(const Vector3& mount, const Vector3& up) {
    Cast cast;
    // Starting one radius above the mount lets the ray still find ground that has pushed past full
    // compression. With a radius of 0.3 m and 0.2 m of travel the ray is 0.8 m long; a hit at 0.7
    // m leaves an extension of 0.1 m, and one at 0.55 m gives -0.05 m, which puts the wheel on its
    // bump stop.
    const Vector3 origin = mount + up * radius;
    const float length = suspensionDistance + 2.0f * radius;
    Rigidbody* own = attachedRigidbody();
    RaycastHit ray;
    bool found = world_->Raycast(origin, -up, ray, length, groundMask, QueryTriggerInteraction::Ignore);
    // The costlier list of hits is asked for just when the car itself was struck. The loop below
    // stops at the first foreign hit, so it counts on the hits being ordered by distance.
    if (found && own && ray.rigidbody == own) {
        // The car's own colliders are in the mask (a scene that kept them on a ground layer):
        // take the first hit that is not the car.
        found = false;
        for (RaycastHit& h : world_->RaycastAll(origin, -up, length, groundMask, QueryTriggerInteraction::Ignore)) {
            if (h.rigidbody == own) continue;
            ray = h;
            found = true;
            break;
        }
    }
    // Faces too steep against the suspension axis, such as walls, don't count as ground.
    if (!found || Vector3::Dot(ray.normal, up) < kMinGroundCosine) return cast;
    cast.hit = true;
    cast.extension = ray.distance - 2.0f * radius;
    cast.ground.point = ray.point;
    cast.ground.normal = ray.normal;
    cast.ground.collider = ray.collider;
    cast.ground.material = ray.collider ? ray.collider->sharedMaterial() : nullptr;
    cast.groundBody = ray.rigidbody;
    return cast;
}

float WheelCollider::ClosingRate(Rigidbody& body, const Cast& cast, const Vector3& up) const {
    Vector3 velocity = body.GetPointVelocity(cast.ground.point);
    if (cast.groundBody) velocity = velocity - cast.groundBody->GetPointVelocity(cast.ground.point);
    // Given in shares of the travel per second, positive while the gap closes, to match the rate
    // Simulate gets from compression. Meeting the ground at 1 m/s with 0.2 m of travel gives 5.
    return -Vector3::Dot(velocity, up) / std::max(suspensionDistance, 1e-4f);
}

float WheelCollider::SuspensionForce(const Vector3& up, float raw, float rate, float dt) const {
    const Vector3 gravity = world_->settings().gravity;
    // The weight this wheel carries is built into the spring, so at targetPosition the force
    // equals that weight whatever the stiffness. With 300 kg and 9.81 m/s² that is 2943 N; a
    // spring of 35000 N/m compressed 0.1 of a 0.2 m travel beyond the target adds 700 N.
    const float carried = sprungMass_ * std::max(0.0f, -Vector3::Dot(gravity, up));
    const float travel = suspensionDistance;
    const float compression = std::min(raw, 1.0f);
    float spring = carried + suspensionSpring.spring * (compression - suspensionSpring.targetPosition) * travel;
    float damping = suspensionSpring.damper * rate * travel;
    if (raw > 1.0f) {
        // On the bump stop: much stiffer, and damped so that it takes the energy of the hit.
        const float stop = kBumpStopFactor * suspensionSpring.spring;
        spring += stop * (raw - 1.0f) * travel;
        damping += 2.0f * kBumpStopDampingRatio * std::sqrt(stop * std::max(sprungMass_, 0.0f)) * rate * travel;
    }
    // Damping never does more in a step than stop the wheel's share of the car closing or opening.
    if (dt > 0.0f) {
        // For 300 kg closing at 0.5 m/s with a step of 0.02 s the limit is 7500 N. The share must
        // not be negative here, or the clamp's bounds would be reversed; Simulate has it computed
        // first.
        const float most = sprungMass_ * std::fabs(rate * travel) / dt;
        damping = std::clamp(damping, -most, most);
    }
    // The ground can push the car but not pull it down, so a fast rebound gives zero and no
    // negative force.
    return std::max(0.0f, spring + damping);
}

void WheelCollider::SpinInAir(float dt) {
    // Inertia of a solid disc, with a floor so that a wheel without mass or radius doesn't divide
    // by zero.
    const float inertia = std::max(0.5f * mass * radius * radius, 1e-3f);
    float omega = omega_ + (motorTorque - wheelDampingRate * omega_) / inertia * dt;
    const float brakeStep = std::fabs(brakeTorque) / inertia * dt;
    // A brake may stop the wheel but not turn it backwards. With an inertia of 0.9 kg m², 900 Nm
    // over 0.02 s takes off 20 rad/s, so a wheel at 15 rad/s ends at exactly 0.
    if (std::fabs(omega) <= brakeStep) {
        omega = 0.0f;
    } else {
        omega -= std::copysign(brakeStep, omega);
    }
    omega_ = omega;
}

// Keeps a nearly standing car in place with a spring and damper tied to the point where the wheel
// came to rest. A force that grew with speed alone would let a car creep down a slope. The forces
// come in as the tyre model's and are replaced only if the hold succeeds; the early returns leave
// them as they were.
void WheelCollider::Hold(float& longForce, float& latForce, float vLong, float vLat, float load, float dt) {
    const bool slow = std::fabs(vLong) < kHoldSpeed && std::fabs(vLat) < kHoldSpeed;
    const bool locked = brakeTorque > 0.0f && omega_ == 0.0f;
    Vector3 wheelCentre;
    Quaternion unused;
    GetWorldPose(wheelCentre, unused);
    if (!slow || dt <= 0.0f) {
        holding_ = false;
        return;
    }
    if (!holding_) {
        holding_ = true;
        holdAnchor_ = wheelCentre;
    }
    // Movement along the ground normal is the suspension working, so it doesn't count as drift
    // from the anchor.
    const Vector3 offset = Vector3::ProjectOnPlane(wheelCentre - holdAnchor_, hit_.normal);
    float along = Vector3::Dot(offset, hit_.forwardDir);
    const float across = Vector3::Dot(offset, hit_.sidewaysDir);
    if (!locked) {
        // A rolling wheel is only held across its heading: the anchor rolls along with it.
        holdAnchor_ = holdAnchor_ + hit_.forwardDir * along;
        along = 0.0f;
    }
    const float omegaN = kTwoPi * kHoldFrequency;
    const float k = sprungMass_ * omegaN * omegaN;
    // Critical damping for this stiffness, so the car settles on the anchor without rocking about
    // it.
    const float c = 2.0f * sprungMass_ * omegaN;
    const float holdLat = -(k * across + c * vLat);
    const float holdLong = locked ? -(k * along + c * vLong) : longForce;
    const float limit = std::max(forwardFriction.Peak(), sidewaysFriction.Peak()) * load;
    // Both directions share one limit: 2000 N across and 2500 N along make about 3200 N, too much
    // for a limit of 3000 N. Once let go, a wheel that is still slow takes a new anchor at its
    // place in the next step.
    if (holdLat * holdLat + holdLong * holdLong > limit * limit) {
        holding_ = false;  // the pull is more than the tyre can hold: let it slide
        return;
    }
    latForce = holdLat;
    longForce = holdLong;
}

void WheelCollider::Simulate(float dt) {
    Rigidbody* body = attachedRigidbody();
    if (!body || body->isKinematic() || !gameObject().activeInHierarchy()) {
        Leave();
        return;
    }
    if (!world_) world_ = &PhysicsWorld::Of(engine());
    // A negative share marks one not computed yet. It must be known before the suspension, damping
    // and hold forces below, which all scale with it.
    if (sprungMass_ < 0.0f) RecomputeSprungMasses(*body);

    const Vector3 up = transform().up();
    const Vector3 mount = mountPoint();
    const Cast cast = CastGround(mount, up);
    // Taken before SpinInAir changes it, so in the air the drawn angle advances by the spin the
    // step began with.
    const float spin = omega_;
    if (!cast.hit || cast.extension > suspensionDistance) {
        Leave();
        SpinInAir(dt);
        spinDegrees_ = Mathf::Repeat(spinDegrees_ + spin * dt * Mathf::Rad2Deg, 360.0f);
        return;
    }

    const float travel = std::max(suspensionDistance, 1e-4f);
    // 0 at full droop and 1 at full compression; with 0.2 m of travel an extension of 0.05 m gives
    // 0.75 and one of -0.02 m gives 1.1. The part above 1 is kept for the bump stop, while
    // compression_ is capped for the wheel's pose.
    const float rawCompression = 1.0f - cast.extension / travel;
    // On the ground the damper follows the compression from step to step (past full compression
    // too); on the step it lands it takes the speed the car meets the ground with, as the wheel
    // coming out of the air has no compression of its own to count from.
    const float rate = grounded_ && dt > 0.0f ? (rawCompression - lastRawCompression_) / dt
                                              : ClosingRate(*body, cast, up);
    // These updates must follow the rate above, which still needs to know whether the wheel was
    // grounded in the last step and how far it was compressed. Grip then reads the point and
    // normal from hit_.
    hit_ = cast.ground;
    grounded_ = true;
    lastRawCompression_ = rawCompression;
    compression_ = std::min(rawCompression, 1.0f);
    const float suspension = SuspensionForce(up, rawCompression, rate, dt);
    hit_.force = suspension;

    Grip(*body, cast, up, suspension, dt);
}

void WheelCollider::Grip(Rigidbody& body, const Cast& cast, const Vector3& up, float suspension, float dt) {
    const Vector3 heading = Quaternion::AngleAxis(steerAngle, up) * transform().forward();
    // The steered heading is laid onto the ground plane, so on a slope the tyre forces run along
    // the surface and not into it.
    hit_.forwardDir = Vector3::ProjectOnPlane(heading, hit_.normal).Normalized();
    hit_.sidewaysDir = Vector3::Cross(hit_.normal, hit_.forwardDir);

    Vector3 velocity = body.GetPointVelocity(hit_.point);
    // Speed relative to the ground body, so a wheel resting on something that moves along with the
    // car doesn't slip.
    if (cast.groundBody) velocity = velocity - cast.groundBody->GetPointVelocity(hit_.point);
    TyreContact contact;
    // The suspension pushes along the car's up axis; the tyre is loaded just by the part along the
    // ground normal. 3000 N at 20 degrees between them leaves about 2819 N.
    contact.load = suspension * std::max(0.0f, Vector3::Dot(up, hit_.normal));
    contact.vLong = Vector3::Dot(velocity, hit_.forwardDir);
    contact.vLat = Vector3::Dot(velocity, hit_.sidewaysDir);
    contact.massShare = sprungMass_;
    WheelTorques torques;
    torques.drive = motorTorque;
    torques.brake = brakeTorque;
    torques.damping = wheelDampingRate;
    torques.inertia = std::max(0.5f * mass * radius * radius, 1e-3f);
    torques.radius = radius;
    torques.brakeSlipLimit = brakeSlipLimit;
    torques.driveSlipLimit = driveSlipLimit;
    // The grip this load leaves per unit of it.
    const float loadGrip = TyreModel::LoadGrip(contact.load, referenceLoad, loadSensitivity);
    // Scaled as copies; scaling the members would build up from step to step.
    WheelFrictionCurve forward = forwardFriction;
    WheelFrictionCurve sideways = sidewaysFriction;
    forward.stiffness *= loadGrip;
    sideways.stiffness *= loadGrip;
    const WheelSpin solved = TyreModel::SolveWheel(omega_, torques, contact, forward, sideways, dt);
    omega_ = solved.omega;
    absHeld_ = solved.absHeld;
    tcsHeld_ = solved.tcsHeld;
    // Uses the spin just solved, so the slip and forces belong to the state at the end of this
    // step.
    TyreForces tyre = TyreModel::Forces(omega_, radius, contact, forward, sideways, dt, motorTorque);
    hit_.forwardSlip = tyre.forwardSlip;
    hit_.sidewaysSlip = tyre.sidewaysSlip;
    // The hold's anchor is a fixed point in the world, which doesn't suit ground that can be
    // pushed away, so such ground gets the plain tyre forces.
    const bool movingGround = cast.groundBody && !cast.groundBody->isKinematic();
    if (movingGround) {
        holding_ = false;
    } else {
        Hold(tyre.longitudinal, tyre.lateral, contact.vLong, contact.vLat, contact.load, dt);
    }

    const Vector3 push = up * suspension;
    const Vector3 grip = hit_.forwardDir * tyre.longitudinal + hit_.sidewaysDir * tyre.lateral;
    body.AddForceAtPosition(push, hit_.point);
    // Raising the point of attack towards the height of the centre of mass shortens the lever of
    // the tyre forces, so the car rolls and pitches less in corners and under braking.
    body.AddForceAtPosition(grip, hit_.point + up * forceAppPointDistance);
    // A body that can move takes the opposite of both forces, so the car presses on it and drives
    // it backwards.
    if (movingGround) cast.groundBody->AddForceAtPosition(-(push + grip), hit_.point);
    spinDegrees_ = Mathf::Repeat(spinDegrees_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
}

}  // namespace smk
