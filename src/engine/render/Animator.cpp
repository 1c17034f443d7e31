/*
 * Keeps one playback record per layer, an index into the controller's states plus a normalised
 * time, and moves these records on by the frame time. SetController and OnDisable go through
 * ResetStates, which sizes the records from the controller, and readers use StateOf to turn a
 * record into its state or null. Advance updates all layers first and only then calls the IK
 * handlers. The controller is only read here, so animators can share it while their times,
 * parameters and IK switches stay their own.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace smk {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetStates();
}

// Also drops IK switches set through SetIKPass in favour of the controller's. IK goals, look-at
// values and the pass count are kept.
void Animator::ResetStates() {
    // Without a controller one layer with no state remains, so index 0 is still valid for the IK
    // switch.
    const int count = controller_ ? controller_->layerCount() : 1;
    layers_.assign(static_cast<size_t>(count), LayerState{});
    for (int i = 0; i < count; ++i) {
        const AnimatorLayerDef* def = controller_ ? controller_->layer(i) : nullptr;
        LayerState& l = layers_[static_cast<size_t>(i)];
        l.ikPass = def && def->ikPass;
        // The default index is clamped to the list: 5 with three states becomes 2. A layer without
        // states gets -1, which StateOf answers with null.
        l.state = def && !def->states.empty() ? std::clamp(def->defaultState, 0, static_cast<int>(def->states.size()) - 1) : -1;
    }
    parameters_.Reset(controller_ ? controller_->parameters() : std::vector<AnimatorParameterDef>{});
}

// The pointer leads into the controller's own state list, so it must not be kept across a change
// to that list.
const AnimatorStateDef* Animator::StateOf(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return nullptr;
    const AnimatorLayerDef* def = controller_->layer(layer);
    const int s = layers_[static_cast<size_t>(layer)].state;
    return def && s >= 0 && s < static_cast<int>(def->states.size()) ? &def->states[static_cast<size_t>(s)] : nullptr;
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    int target = -1, state = -1;
    if (controller_) {
        // For a negative layer the loop searches from 0 until a match; for a given one the last
        // condition ends it after a single round. A layer past the end gets no round and falls
        // through to the warning, with the current states untouched.
        for (int i = layer < 0 ? 0 : layer; i < layerCount() && (layer < 0 || i == layer); ++i) {
            state = controller_->FindState(i, stateName);
            if (state >= 0) {
                target = i;
                break;
            }
        }
    }
    if (target < 0) {
        engine().log().Warning("Animator on " + gameObject().name() + " has no state named " + stateName);
        return false;
    }
    LayerState& l = layers_[static_cast<size_t>(target)];
    // The marker is negative infinity, which compares exactly, so any finite time, even a negative
    // one, is taken as given. Playing the current state again with the marker doesn't restart it.
    if (normalizedTime == kKeepTime) {
        if (l.state != state) l.normalizedTime = 0.0f;
    } else {
        l.normalizedTime = normalizedTime;
    }
    // Assigned last, because the time rule above needs the previous state.
    l.state = state;
    return true;
}

bool Animator::CrossFade(const std::string& stateName, float, int layer, float normalizedTime) {
    return Play(stateName, layer, normalizedTime);
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller_) return layer == 0 ? AnimatorController::kBaseLayerName : std::string();
    const AnimatorLayerDef* def = controller_->layer(layer);
    return def ? def->name : std::string();
}

int Animator::GetLayerIndex(const std::string& name) const {
    if (!controller_) return name == AnimatorController::kBaseLayerName ? 0 : -1;
    return controller_->FindLayer(name);
}

bool Animator::HasState(int layer, const std::string& stateName) const {
    return controller_ && controller_->FindState(layer, stateName) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorStateDef* s = StateOf(layer);
    // The default info has an empty name, for which IsName is false whatever it is asked.
    if (!s) return info;
    info.name = s->name;
    info.normalizedTime = layers_[static_cast<size_t>(layer)].normalizedTime;
    info.length = s->length;
    info.loop = s->loop;
    return info;
}

bool Animator::IsIKPassEnabled(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].ikPass;
}

void Animator::SetIKPass(int layer, bool on) {
    if (layer >= 0 && layer < layerCount()) layers_[static_cast<size_t>(layer)].ikPass = on;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f); }

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f); }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    lookAt_.weight = std::clamp(weight, 0.0f, 1.0f);
    lookAt_.bodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
    lookAt_.headWeight = std::clamp(headWeight, 0.0f, 1.0f);
    lookAt_.eyesWeight = std::clamp(eyesWeight, 0.0f, 1.0f);
    lookAt_.clampWeight = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::Advance(float seconds) {
    for (int i = 0; i < layerCount(); ++i) {
        const AnimatorStateDef* s = StateOf(i);
        // Skipping still poses avoids a division by zero, and also means a state of length 0 never
        // moves on to its successor.
        if (!s || s->length <= 0.0f) continue;
        LayerState& l = layers_[static_cast<size_t>(i)];
        // Normalised time counts play-throughs: 0.5 seconds at animator speed 1 and state speed 2,
        // over a length of 4, adds 0.25. Loops aren't wrapped back to 0.
        l.normalizedTime += seconds * speed * s->speed / s->length;
        if (!s->loop && l.normalizedTime >= 1.0f && !s->next.empty()) {
            const int next = controller_->FindState(i, s->next);
            if (next >= 0) {
                l.state = next;
                // Time past the end is dropped: a state that reaches 1.2 starts its successor at
                // 0, so one call follows at most one link per layer. If the successor isn't found,
                // the state stays and its time grows on.
                l.normalizedTime = 0.0f;
            }
        }
    }
    RunIKPass();
}

void Animator::RunIKPass() {
    bool any = false;
    // Count and layer are read anew each round, because a handler may flip IK switches or set
    // another controller, which resizes layers_.
    for (int i = 0; i < layerCount(); ++i) {
        if (!layers_[static_cast<size_t>(i)].ikPass) continue;
        // Counted once per pass: with layers 0 and 2 switched on, the count rises by 1, not 2.
        if (!any) ++ikPassCount_;
        any = true;
        // A handler may add or remove components: walk handles taken before the calls.
        std::vector<Ref<Component>> handlers;
        for (auto& c : gameObject().components())
            if (dynamic_cast<IAnimatorIK*>(c.get())) handlers.emplace_back(c.get());
        for (auto& ref : handlers) {
            Component* c = ref.Get();
            // Checked right before the call, since an earlier handler may have disabled or removed
            // this component.
            if (c && c->isActiveAndEnabled()) dynamic_cast<IAnimatorIK*>(c)->OnAnimatorIK(i);
        }
    }
}

void Animator::LateUpdate() {
    const Time& t = engine().time();
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::OnDisable() {
    if (!keepAnimatorStateOnDisable) ResetStates();
}

}  // namespace smk
