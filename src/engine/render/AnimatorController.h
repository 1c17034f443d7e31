#pragma once
// The authored state machine data of an animator, shared by every figure made from one template:
// layers of named states (each with a length, so normalised time advances), declared parameters
// with their defaults, and which layers run an IK pass. A state that does not loop may name the
// state that follows it when it ends (the box's opening animation into its open pose).
#include <string>
#include <vector>

namespace smk {

struct AnimatorStateDef {
    std::string name;
    // Seconds for one play-through; 0 is a still pose whose normalised time stays 0.
    float length = 0.0f;
    bool loop = true;
    // Entered when a non-looping state reaches its end; empty: the state holds.
    std::string next;
    float speed = 1.0f;

    AnimatorStateDef(std::string name_, float length_ = 0.0f, bool loop_ = true, std::string next_ = {},
                     float speed_ = 1.0f)
        : name(std::move(name_)), length(length_), loop(loop_), next(std::move(next_)), speed(speed_) {}
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // Read as the parameter's kind: a float, a whole number, or true when not 0 (triggers start unset).
    float defaultValue = 0.0f;

    AnimatorParameterDef(std::string name_, AnimatorParameterType type_ = AnimatorParameterType::Float,
                         float defaultValue_ = 0.0f)
        : name(std::move(name_)), type(type_), defaultValue(defaultValue_) {}
};

struct AnimatorLayerDef {
    std::string name;
    std::vector<AnimatorStateDef> states;
    int defaultState = 0;  // index into states; the first added state unless set
    bool ikPass = false;
    float weight = 1.0f;
};

class AnimatorController {
public:
    static constexpr const char* kBaseLayerName = "Base Layer";

    // A new controller has one layer, the base layer, with no states.
    explicit AnimatorController(std::string name = "Controller");

    const std::string& name() const { return name_; }

    // Returns the new layer's index.
    int AddLayer(std::string name, bool ikPass = false, float weight = 1.0f);
    // False when the layer does not exist, the name is empty or the layer already has it.
    bool AddState(int layer, AnimatorStateDef state);
    bool SetDefaultState(int layer, const std::string& stateName);
    void SetIKPass(int layer, bool on);
    // Replaces a declared parameter of the same name.
    void AddParameter(AnimatorParameterDef parameter);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Null for an index out of range.
    const AnimatorLayerDef* layer(int index) const;
    int FindLayer(const std::string& name) const;
    // -1 when the layer has no such state.
    int FindState(int layer, const std::string& stateName) const;
    const std::vector<AnimatorParameterDef>& parameters() const { return parameters_; }

private:
    std::string name_;
    std::vector<AnimatorLayerDef> layers_;
    std::vector<AnimatorParameterDef> parameters_;
};

}  // namespace smk
