/*
 * Keeps each parameter as a map entry with a separate field for float, integer and bool, plus a
 * type tag. SetFloat, SetInteger, SetBool and SetTrigger go through Slot, which creates the entry
 * if needed and stamps the type; the getters never create one and read their own field whatever
 * the tag says.
 */
#include "engine/render/AnimatorParameters.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {

// Names created by writing and not declared disappear here, and any smoothing speed starts again
// from 0.
void AnimatorParameters::Reset(const std::vector<AnimatorParameterDef>& declared) {
    values_.clear();
    for (auto& d : declared) {
        Value v;
        v.type = d.type;
        v.f = d.defaultValue;
        // All fields are filled, so reading with another getter gives a converted default: a float
        // declared as 2.6 reads as 2.6, 3 and true.
        v.i = static_cast<int>(std::lround(d.defaultValue));
        v.b = d.type != AnimatorParameterType::Trigger && d.defaultValue != 0.0f;
        values_[d.name] = v;
    }
}

AnimatorParameters::Value& AnimatorParameters::Slot(const std::string& name, AnimatorParameterType type) {
    Value& v = values_[name];
    // Only the tag changes; the other fields keep their values, so a float written earlier still
    // reads the same after SetInteger on that name.
    v.type = type;
    return v;
}

void AnimatorParameters::SetFloat(const std::string& name, float value) {
    Value& v = Slot(name, AnimatorParameterType::Float);
    v.f = value;
    // A direct set ends any smoothing, so a later damped call doesn't start with the old speed.
    v.dampVelocity = 0.0f;
}

void AnimatorParameters::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    Value& v = Slot(name, AnimatorParameterType::Float);
    // dampVelocity lives in the entry because smoothing runs over many calls, and each name needs
    // its own. Infinity means no cap on the speed.
    v.f = Mathf::SmoothDamp(v.f, value, v.dampVelocity, dampTime, Mathf::Infinity, deltaTime);
}

float AnimatorParameters::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second.f;
}

void AnimatorParameters::SetInteger(const std::string& name, int value) { Slot(name, AnimatorParameterType::Int).i = value; }

int AnimatorParameters::GetInteger(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second.i;
}

void AnimatorParameters::SetBool(const std::string& name, bool value) { Slot(name, AnimatorParameterType::Bool).b = value; }

bool AnimatorParameters::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.b;
}

void AnimatorParameters::SetTrigger(const std::string& name) { Slot(name, AnimatorParameterType::Trigger).b = true; }

void AnimatorParameters::ResetTrigger(const std::string& name) {
    auto it = values_.find(name);
    // The type test keeps this from clearing a plain bool, and find avoids creating an unknown
    // name.
    if (it != values_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
}

AnimatorParameterType AnimatorParameters::TypeOf(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? AnimatorParameterType::Float : it->second.type;
}

}  // namespace smk
