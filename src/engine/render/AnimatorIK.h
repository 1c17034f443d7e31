#pragma once
// The inverse-kinematics hook of the Animator: a component on the same object that implements
// IAnimatorIK gets OnAnimatorIK once per frame for every animator layer with its IK pass on, right
// after the animator has advanced, and sets the limb goals there (hands on the steering wheel,
// feet on the pedals).
//     class Driver_IK : public Component, public IAnimatorIK { void OnAnimatorIK(int layer) override; };
namespace smk {

// The four limbs an IK goal can move.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;

class IAnimatorIK {
public:
    virtual ~IAnimatorIK() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace smk
