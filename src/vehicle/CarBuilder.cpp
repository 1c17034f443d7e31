#include "vehicle/CarBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/SuspensionLoad.h"
#include "vehicle/WheelCollider.h"

namespace smk {

namespace {

Vector3 WheelCentre(const CarBlueprint& b, int i) {
    const bool front = i < 2;
    const bool left = (i % 2) == 0;
    const float track = front ? b.frontTrack : b.rearTrack;
    const float z = (front ? 0.5f : -0.5f) * b.wheelbase;
    return {(left ? -0.5f : 0.5f) * track, b.wheelRadius, z};
}

void SetWheel(const CarBlueprint& b, WheelCollider& w, float sprung) {
    w.mass = b.wheelMass;
    w.radius = b.wheelRadius;
    w.suspensionDistance = b.suspensionDistance;
    // The mount is where the wheel sits fully compressed: above its resting place by the travel
    // it still has left at the target position.
    w.center = Vector3::zero;
    const float omega = 2.0f * Mathf::PI * b.springFrequency;
    w.suspensionSpring.spring = sprung * omega * omega;
    w.suspensionSpring.damper = 2.0f * b.dampingRatio * sprung * omega;
    w.suspensionSpring.targetPosition = b.targetPosition;
    w.forceAppPointDistance = b.forceHeightShare * b.centerOfMassHeight;
    w.forwardFriction = b.forwardFriction;
    w.sidewaysFriction = b.sidewaysFriction;
    w.loadSensitivity = b.loadSensitivity;
    w.referenceLoad = b.referenceLoad;
}

}  // namespace

void CarBuilder::Apply(const CarBlueprint& b, CarController& c) {
    c.drivetrain = b.drivetrain;
    c.maxspeed = b.maxspeed;
    c.brakeTorque = b.brakeTorque;
    c.handbrakeTorque = b.handbrakeTorque;
    c.absSlipShare = b.absSlipShare;
    c.differential = b.differential == CarBlueprint::Differential::LimitedSlip ? CarController::Differential::LimitedSlip
                                                                              : CarController::Differential::Open;
    c.lsdLockTorque = b.lsdLockTorque;
    c.lsdMaxBias = b.lsdMaxBias;
    c.frontDriveShare = b.frontDriveShare;
    c.antiRollFrontHorizontal = b.antiRollFront;
    c.antiRollRearHorizontal = b.antiRollRear;
    c.dragCoefficient = b.dragCoefficient;
    c.downforce = b.downforce;
    c.steerAngle = b.steerAngle;
    c.highspeedsteerAngle = b.highspeedsteerAngle;
    c.highspeedsteerAngleAtspeed = b.highspeedsteerAngleAtspeed;
    c.useNOS = b.useNOS;
    c.useTurbo = b.useTurbo;
    c.driftTuning = b.drift;
    std::vector<Vector3> local;
    for (int i = 0; i < 4; ++i)
        local.push_back(WheelCentre(b, i) - Vector3{0, b.centerOfMassHeight, b.centerOfMassForward});
    const std::vector<float> shares = SuspensionLoad::SprungMasses(local, b.mass);
    for (size_t i = 0; i < c.wheels.size() && i < 4; ++i) {
        CarWheel& w = c.wheels[i];
        if (w.collider) SetWheel(b, *w.collider, shares[i]);
        const bool front = i < 2;
        w.steering = front;
        w.power = b.drive == DriveType::AllWheel ||
                  (front ? b.drive == DriveType::FrontWheel : b.drive == DriveType::RearWheel);
        w.brake = true;
        w.handbrake = !front;
    }
}

BuiltCar CarBuilder::Build(Engine& engine, const CarBlueprint& b, GameObject* parent) {
    Engine::BuildScope scope(engine);
    BuiltCar car;
    car.root = engine.CreateObject(b.name, parent);
    auto* rb = car.root->AddComponent<Rigidbody>();
    rb->SetMass(b.mass);
    rb->SetCenterOfMass({0.0f, b.centerOfMassHeight, b.centerOfMassForward});
    // Car-shaped inertia rather than that of the body box alone: the mass sits low and inboard.
    const float w = b.bodySize.x, h = b.bodySize.y, l = b.bodySize.z;
    rb->SetInertiaTensor(Vector3::Scale(
        b.inertiaShare,
        {b.mass * (h * h + l * l) / 12.0f, b.mass * (w * w + l * l) / 12.0f, b.mass * (w * w + h * h) / 12.0f}));
    rb->SetMaxAngularVelocity(14.0f);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);

    // The collider starts a little above the underbody: riding over bumps and crests is the wheels'
    // work, and the body's box only meets the ground when the car really lands on it.
    const float lift = std::min(b.colliderLift, 0.5f * b.bodySize.y);
    const Vector3 size{b.bodySize.x, b.bodySize.y - lift, b.bodySize.z};
    GameObject* bodyCollider = engine.CreateObject("Body Collider", car.root);
    bodyCollider->transform().SetLocalPosition({0.0f, b.groundClearance + lift + 0.5f * size.y, 0.0f});
    auto* box = bodyCollider->AddComponent<BoxCollider>();
    box->SetSize(size);
    // A car's underbody and sills slide over what they scrape (a ramp's foot taken too fast, a
    // kerb, a landing on the belly) rather than digging in and stopping the car dead.
    auto skin = std::make_shared<PhysicsMaterial>(kBodyMaterialName, kBodyFriction, kBodyFriction);
    skin->SetFrictionCombine(PhysicsMaterialCombine::Minimum);
    box->SetSharedMaterial(skin);

    car.controller = car.root->AddComponent<CarController>();
    GameObject* colliders = engine.CreateObject("Wheel Colliders", car.root);
    GameObject* models = engine.CreateObject("Wheel Models", car.root);
    for (int i = 0; i < 4; ++i) {
        const Vector3 rest = WheelCentre(b, i);
        GameObject* wc = engine.CreateObject(kWheelNames[i], colliders);
        wc->transform().SetLocalPosition(rest + Vector3{0.0f, (1.0f - b.targetPosition) * b.suspensionDistance, 0.0f});
        car.wheels[i] = wc->AddComponent<WheelCollider>();
        car.wheelModels[i] = engine.CreateObject(kWheelNames[i], models);
        car.wheelModels[i]->transform().SetLocalPosition(rest);
        CarWheel cw;
        cw.collider = car.wheels[i];
        cw.model = car.wheelModels[i];
        car.controller->wheels.push_back(cw);
    }
    Apply(b, *car.controller);
    return car;
}

}  // namespace smk
