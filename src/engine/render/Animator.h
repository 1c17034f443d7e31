#pragma once
// Plays the named states of an AnimatorController on a figure or a prop, per layer, and holds the
// figure's parameters and inverse-kinematics goals. Each frame (after every Update, so it sees
// the parameters written this frame) it advances the current state of every layer by the frame
// time times `speed`, enters a finished one-shot state's successor, and then runs the IK pass:
// OnAnimatorIK on the IAnimatorIK components of its object, once per layer with the IK pass on.
// Headless nothing is posed; the states, times, parameters and goals are kept for tests.
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/AnimatorIK.h"
#include "engine/render/AnimatorParameters.h"

namespace smk {

struct AnimatorStateInfo {
    std::string name;  // empty when the layer has no state
    // Play-throughs so far: 0 at the start, 1 at the end of the first; grows on past 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorIKGoal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct AnimatorLookAt {
    Vector3 position;
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};

class Animator : public Component {
public:
    // Play's default time: start the state from its beginning, or keep its time when it is
    // already the layer's current state.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

    // Puts every layer in its default state at time 0 and the parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // False: switching the animator off puts states and parameters back to their defaults.
    bool keepAnimatorStateOnDisable = false;

    // ---- states ----
    // layer -1: the first layer that has the state. False (with a log line) when no layer has it.
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
    // No blending is modelled: the state is entered at once.
    bool CrossFade(const std::string& stateName, float transitionSeconds, int layer = -1,
                   float normalizedTime = kKeepTime);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& name) const;
    bool HasState(int layer, const std::string& stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::string currentStateName(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).name; }

    // ---- parameters ----
    void SetFloat(const std::string& name, float value) { parameters_.SetFloat(name, value); }
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
        parameters_.SetFloat(name, value, dampTime, deltaTime);
    }
    float GetFloat(const std::string& name) const { return parameters_.GetFloat(name); }
    void SetBool(const std::string& name, bool value) { parameters_.SetBool(name, value); }
    bool GetBool(const std::string& name) const { return parameters_.GetBool(name); }
    void SetInteger(const std::string& name, int value) { parameters_.SetInteger(name, value); }
    int GetInteger(const std::string& name) const { return parameters_.GetInteger(name); }
    void SetTrigger(const std::string& name) { parameters_.SetTrigger(name); }
    void ResetTrigger(const std::string& name) { parameters_.ResetTrigger(name); }
    bool HasParameter(const std::string& name) const { return parameters_.Has(name); }
    const AnimatorParameters& parameters() const { return parameters_; }

    // ---- inverse kinematics ----
    bool IsIKPassEnabled(int layer) const;
    // This animator's own switch; the controller gives the starting value.
    void SetIKPass(int layer, bool on);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
    // Weights are kept within 0..1.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    void SetLookAtPosition(const Vector3& position) { lookAt_.position = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    const AnimatorLookAt& lookAt() const { return lookAt_; }
    // Frames on which the IK pass ran (for tests and the headless runner).
    int ikPassCount() const { return ikPassCount_; }

    // One animation step of `seconds` (LateUpdate does this every frame with the frame time).
    void Advance(float seconds);

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = -1;  // index into the controller layer's states
        float normalizedTime = 0.0f;
        bool ikPass = false;
    };
    const AnimatorStateDef* StateOf(int layer) const;
    void ResetStates();
    void RunIKPass();
    AnimatorIKGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<size_t>(g)]; }
    const AnimatorIKGoal& Goal(AvatarIKGoal g) const { return goals_[static_cast<size_t>(g)]; }

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerState> layers_{LayerState{}};
    AnimatorParameters parameters_;
    std::array<AnimatorIKGoal, kAvatarIKGoalCount> goals_{};
    AnimatorLookAt lookAt_;
    int ikPassCount_ = 0;
};

}  // namespace smk
