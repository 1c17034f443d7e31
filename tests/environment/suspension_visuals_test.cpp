// The visible suspension: a spring that stretches with its far end, aimed parts with locked
// angles (-1 leaves an angle free), a rigid axle between its wheels, and parts that hide when
// what carries them is switched off.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "environment/RotationLockVisualizer.h"
#include "environment/SolidAxleVisualizer.h"
#include "environment/SpringVisualizer.h"
#include "vehicle/WheelCollider.h"

namespace smk {
namespace {

constexpr double kFrame = 0.02;

TEST(SuspensionVisuals, ASpringPulledToTwiceItsLengthDoublesItsZScale) {
    // Distance now, distance at rest, scale at rest: 0.8 / 0.4 * 1.5 = 3.
    EXPECT_FLOAT_EQ(SpringVisualizer::ScaleAt(0.8f, 0.4f, 1.5f), 3.0f);
    Engine e{EngineOptions{1, false}};
    GameObject* mount = e.CreateObject("Mount");
    mount->transform().SetPosition({0, 0.4f, 0});
    GameObject* spring = e.CreateObject("Spring");
    spring->transform().SetLocalScale({1, 1, 1.5f});
    auto* v = spring->AddComponent<SpringVisualizer>();
    v->SpringTarget = mount;
    // The first step takes the current distance and z scale as the rest state, so the mount and
    // the scale have to be set before it. The stretch below is measured against these 0.4 and 1.5.
    e.Step(1, kFrame);
    EXPECT_FLOAT_EQ(v->_initDistance, 0.4f);
    EXPECT_FLOAT_EQ(v->_initScale, 1.5f);
    mount->transform().SetPosition({0, 0.8f, 0});
    e.Step(1, kFrame);
    EXPECT_NEAR(spring->transform().localScale().z, 3.0f, 1e-5f);
    // The stretch goes into z alone; the other axes keep the scale they were given.
    EXPECT_FLOAT_EQ(spring->transform().localScale().x, 1.0f);
    // It points away from its far end.
    EXPECT_LT(spring->transform().forward().y, -0.99f);
}

TEST(SuspensionVisuals, MinusOneLeavesAnAngleFreeAndAnyOtherValueLocksIt) {
    const Vector3 aimed{10, 20, 30};
    // With all three angles free, the aimed angles come through unchanged.
    const Vector3 free = RotationLockVisualizer::Lock(aimed, {-1, -1, -1});
    EXPECT_EQ(free, aimed);
    const Vector3 locked = RotationLockVisualizer::Lock(aimed, {0, -1, 45});
    EXPECT_EQ(locked, Vector3(0, 20, 45)) << "0 is a real lock, -1 is not";
    RotationLockVisualizer fresh;
    EXPECT_EQ(fresh.LockedRotation, Vector3(-1, -1, -1)) << "nothing locked when made";
}

TEST(SuspensionVisuals, ARigidAxleSitsBetweenItsWheelsAndHidesWithThem) {
    Engine e{EngineOptions{1, false}};
    auto* right = e.CreateObject("Right")->AddComponent<WheelCollider>();
    auto* left = e.CreateObject("Left")->AddComponent<WheelCollider>();
    right->steppedByOwner = left->steppedByOwner = true;
    // The wheels stand at different heights, so an axle that copied one wheel instead of taking
    // the middle would fail.
    right->transform().SetPosition({0.8f, 0.3f, -1.2f});
    left->transform().SetPosition({-0.8f, 0.5f, -1.2f});
    GameObject* axle = e.CreateObject("Axle");
    auto* v = axle->AddComponent<SolidAxleVisualizer>();
    v->wheelcolliderRight = right;
    v->wheelcolliderLeft = left;
    GameObject* shock = e.CreateObject("Shock");
    // The mount is a child of the axle. That parent link is how the shock's part, which is given
    // just the mount as its target, comes to know the axle as its carrier.
    GameObject* mount = e.CreateObject("ShockMount", axle);
    auto* aimed = shock->AddComponent<RotationLockVisualizer>();
    aimed->Target = mount;
    e.Step(1, kFrame);
    Vector3 r, l;
    Quaternion q;
    // The expected middle comes from the wheels' world poses and not from their transforms, since
    // the suspension can hold a wheel away from its collider's origin. The rotation is not used,
    // so both calls may write the same q.
    right->GetWorldPose(r, q);
    left->GetWorldPose(l, q);
    EXPECT_LT(Vector3::Distance(axle->transform().position(), (r + l) * 0.5f), 1e-4f);
    EXPECT_EQ(aimed->TargetVisualizer.Get(), axle) << "the axle carries the shock's mount";
    // One wheel switched off is enough to hide the axle, even though the right one is still
    // active.
    left->gameObject().SetActive(false);
    e.Step(1, kFrame);
    EXPECT_FALSE(axle->activeSelf());
    // The axle hid during the step before. A second step lets the shock see that, whichever of the
    // two updates first.
    e.Step(1, kFrame);
    EXPECT_FALSE(shock->activeSelf()) << "the shock hides with its axle";
}

}  // namespace
}  // namespace smk
