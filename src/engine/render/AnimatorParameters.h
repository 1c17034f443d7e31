#pragma once
// The named parameters of one animator (steering amount, "IsShifting", triggers). Each animator
// has its own values; the controller only gives their defaults. Writing a name that was never
// declared makes it, so code and content need not agree on a list first; reading one that does
// not exist gives 0 or false.
#include <map>
#include <string>
#include <vector>

#include "engine/render/AnimatorController.h"

namespace smk {

class AnimatorParameters {
public:
    void Reset(const std::vector<AnimatorParameterDef>& declared);

    void SetFloat(const std::string& name, float value);
    // Moves toward value, smoothed over dampTime seconds, by one step of deltaTime.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    // Triggers read as bools too.
    bool GetBool(const std::string& name) const;
    // A trigger stays set until ResetTrigger (nothing consumes it without conditional transitions).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    int count() const { return static_cast<int>(values_.size()); }
    // The parameter's kind; Float for unknown names.
    AnimatorParameterType TypeOf(const std::string& name) const;

private:
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float dampVelocity = 0.0f;
    };
    Value& Slot(const std::string& name, AnimatorParameterType type);
    std::map<std::string, Value> values_;
};

}  // namespace smk
