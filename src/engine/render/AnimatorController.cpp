/*
 * Builds the lists of layers, states and parameters and looks them up by name or index. Layers and
 * states are only ever appended, so an index handed out stays correct, and the constructor's base
 * layer makes index 0 valid from the start. Lookups by name are linear searches that give -1 when
 * nothing matches.
 */
#include "engine/render/AnimatorController.h"

namespace smk {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    layers_.push_back(AnimatorLayerDef{kBaseLayerName, {}, 0, false, 1.0f});
}

int AnimatorController::AddLayer(std::string name, bool ikPass, float weight) {
    layers_.push_back(AnimatorLayerDef{std::move(name), {}, 0, ikPass, weight});
    return static_cast<int>(layers_.size()) - 1;
}

bool AnimatorController::AddState(int layerIndex, AnimatorStateDef state) {
    // An empty name is refused because elsewhere it means "none": an empty next has no successor,
    // and an empty name in AnimatorStateInfo means no state.
    if (layerIndex < 0 || layerIndex >= layerCount() || state.name.empty()) return false;
    if (FindState(layerIndex, state.name) >= 0) return false;
    layers_[static_cast<size_t>(layerIndex)].states.push_back(std::move(state));
    return true;
}

bool AnimatorController::SetDefaultState(int layerIndex, const std::string& stateName) {
    // The state must have been added before. FindState also gives -1 for a bad layer, so the index
    // used below is valid.
    const int s = FindState(layerIndex, stateName);
    if (s < 0) return false;
    layers_[static_cast<size_t>(layerIndex)].defaultState = s;
    return true;
}

void AnimatorController::SetIKPass(int layerIndex, bool on) {
    if (layerIndex >= 0 && layerIndex < layerCount()) layers_[static_cast<size_t>(layerIndex)].ikPass = on;
}

void AnimatorController::AddParameter(AnimatorParameterDef parameter) {
    for (auto& p : parameters_) {
        if (p.name == parameter.name) {
            // Replacing in place keeps names unique.
            p = std::move(parameter);
            return;
        }
    }
    parameters_.push_back(std::move(parameter));
}

// The pointer is into layers_, so an AddLayer call may invalidate it.
const AnimatorLayerDef* AnimatorController::layer(int index) const {
    return index >= 0 && index < layerCount() ? &layers_[static_cast<size_t>(index)] : nullptr;
}

// AddLayer accepts repeated names; the first such layer is the one found.
int AnimatorController::FindLayer(const std::string& name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layerIndex, const std::string& stateName) const {
    const AnimatorLayerDef* l = layer(layerIndex);
    if (!l) return -1;
    for (size_t i = 0; i < l->states.size(); ++i)
        if (l->states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

}  // namespace smk
