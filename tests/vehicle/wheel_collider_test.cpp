// The ray-cast wheel on the physics world: it settles the car at the springs' target, reports
// what it stands on, hangs out in the air, and a braked wheel holds the car on a slope.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

// A bare body on four wheels stepping themselves (no controller).
struct Cart {
    // Cart deletes nothing: it keeps raw pointers to objects created through the scene's engine,
    // so the Scene must be declared first and outlive it.
    explicit Cart(Scene& s, const Vector3& at) {
        root = s.engine.CreateObject("Cart");
        root->transform().SetPosition(at);
        root->SetLayer(VehicleSettings::kDefaultVehicleLayer);
        body = root->AddComponent<Rigidbody>();
        body->SetMass(1000.0f);
        // With axles at z = 1.3 and -1.3, a centre 0.2 forward puts (1.3 + 0.2) / 2.6, about 58%,
        // of the weight on the front pair.
        body->SetCenterOfMass({0.0f, 0.4f, 0.2f});
        GameObject* box = s.engine.CreateObject("Box", root);
        box->SetLayer(VehicleSettings::kDefaultVehicleLayer);
        box->transform().SetLocalPosition({0.0f, 0.7f, 0.0f});
        box->AddComponent<BoxCollider>()->SetSize({1.6f, 0.8f, 3.8f});
        const LayerMask ground = VehicleSettings::Of(s.engine).WheelGroundMask();
        // The inner loop runs front then rear, so wheels[0] and wheels[2] are front, wheels[1] and
        // wheels[3] rear; the tests rely on this order.
        for (float x : {-0.75f, 0.75f}) {
            for (float z : {1.3f, -1.3f}) {
                GameObject* w = s.engine.CreateObject("Wheel", root);
                w->transform().SetLocalPosition({x, 0.45f, z});
                WheelCollider* wc = w->AddComponent<WheelCollider>();
                wc->radius = 0.32f;
                wc->suspensionDistance = 0.25f;
                wc->suspensionSpring = {40000.0f, 3500.0f, 0.4f};
                wc->groundMask = ground;
                wheels.push_back(wc);
            }
        }
    }
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST(WheelCollider, SettlesTheCarAtTheSpringsTargetWithAnOffCentreLoad) {
    Scene s;
    s.Ground();
    // The mounts start at 0.2 + 0.45 = 0.65 and a hanging wheel reaches 0.25 + 0.32 = 0.57 down,
    // so the car first drops 0.08.
    Cart cart(s, {0.0f, 0.2f, 0.0f});
    s.Seconds(3.0);
    for (WheelCollider* w : cart.wheels) {
        EXPECT_TRUE(w->isGrounded());
        // Compression is a fraction of the travel, so 0.002 / 0.25 = 0.008 allows 2 mm of error.
        EXPECT_NEAR(w->compression(), w->suspensionSpring.targetPosition, 0.002f / w->suspensionDistance);
    }
    // The centre of mass sits forward: the front wheels carry more.
    EXPECT_GT(cart.wheels[0]->sprungMass(), cart.wheels[1]->sprungMass());
}

TEST(WheelCollider, ReportsTheGroundItStandsOnAndNothingInTheAir) {
    Scene s;
    GameObject* ground = s.Ground();
    Cart cart(s, {0.0f, 0.1f, 0.0f});
    s.Seconds(1.0);
    WheelHit hit;
    // Asserted, not expected, because the checks below read the hit this call fills in.
    ASSERT_TRUE(cart.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider.Get(), ground->GetComponent<Collider>());
    EXPECT_EQ(hit.material, VehicleSettings::Of(s.engine).asphaltMaterial);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_GT(hit.force, 0.0f);
    // Lifted well clear of the ground the wheel hangs fully out and reports no hit.
    cart.body->SetPosition({0.0f, 5.0f, 0.0f});
    cart.body->SetVelocity(Vector3::zero);
    // The wheel's contact is refreshed by stepping, so one step must pass before the new height
    // shows.
    s.Steps(1);
    EXPECT_FALSE(cart.wheels[0]->GetGroundHit(hit));
    EXPECT_FALSE(cart.wheels[0]->isGrounded());
    EXPECT_EQ(cart.wheels[0]->compression(), 0.0f);
}

TEST(WheelCollider, ADrivenWheelSpinsAndPushesTheCarForward) {
    Scene s;
    s.Ground();
    Cart cart(s, {0.0f, 0.1f, 0.0f});
    s.Seconds(1.0);
    for (WheelCollider* w : cart.wheels) w->motorTorque = 400.0f;
    s.Seconds(1.0);
    // Without losses, 400 / 0.32 = 1250 N per wheel gives 5000 N on 1000 kg, about 5 m/s after a
    // second; 2 leaves room for slip and wheel inertia.
    EXPECT_GT(cart.body->velocity().z, 2.0f);
    for (WheelCollider* w : cart.wheels) EXPECT_GT(w->rpm(), 0.0f);
    Vector3 pose;
    Quaternion turn;
    cart.wheels[0]->GetWorldPose(pose, turn);
    // On flat ground at height 0 the wheel's centre sits one radius up, however far the spring is
    // compressed.
    EXPECT_NEAR(pose.y, cart.wheels[0]->radius, 0.01f);
}

TEST(WheelCollider, BrakedWheelsHoldTheCarOnASlope) {
    Scene s;
    s.Ground(200.0f, 10.0f);
    Cart cart(s, {0.0f, 0.1f, 0.0f});
    // The slope rises toward +z, so the car is pitched by the same 10 degrees to start with all
    // its wheels parallel to the surface.
    cart.root->transform().SetRotation(Quaternion::Euler(-10.0f, 0.0f, 0.0f));
    for (WheelCollider* w : cart.wheels) w->brakeTorque = 2000.0f;
    s.Seconds(2.0);
    // Recorded after two seconds so that settling on the springs isn't counted as creep over the
    // next ten.
    const Vector3 parked = cart.root->transform().position();
    s.Seconds(10.0);
    EXPECT_LT(Vector3::Distance(parked, cart.root->transform().position()), 0.01f);
    for (WheelCollider* w : cart.wheels) EXPECT_TRUE(w->isHeld());
    // Unbraked, the same car rolls away down the hill.
    for (WheelCollider* w : cart.wheels) w->brakeTorque = 0.0f;
    s.Seconds(3.0);
    EXPECT_GT(Vector3::Distance(parked, cart.root->transform().position()), 1.0f);
}

TEST(WheelCollider, SeesPastTheCarsOwnCollidersEvenOnAGroundLayer) {
    Scene s;
    s.Ground();
    Cart cart(s, {0.0f, 0.1f, 0.0f});
    // This undoes the vehicle layer set by the constructor, and the full mask below then lets the
    // rays see the car's box. The wheel mounts lie inside that box, so counting it as ground would
    // spoil the compression.
    cart.root->SetLayerRecursively(0);
    for (WheelCollider* w : cart.wheels) w->groundMask = LayerMask::Everything();
    s.Seconds(2.0);
    for (WheelCollider* w : cart.wheels) EXPECT_NEAR(w->compression(), w->suspensionSpring.targetPosition, 0.01f);
}

TEST(WheelCollider, AWheelWithoutABodyDoesNothing) {
    Scene s;
    s.Ground();
    GameObject* loose = s.engine.CreateObject("Loose");
    loose->transform().SetPosition({0.0f, 0.4f, 0.0f});
    // Neither this object nor a parent has a Rigidbody, so the wheel has nothing to push on and
    // must step without one.
    WheelCollider* w = loose->AddComponent<WheelCollider>();
    s.Seconds(0.5);
    EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(w->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace smk
