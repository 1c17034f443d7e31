#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace smk {

namespace {
// Calls f on each enabled group from the object upward, stopping after a group that ignores its
// parents or when f returns false.
template <class F>
void ForEachGroupUp(const GameObject& obj, F&& f) {
    for (const GameObject* g = &obj; g; g = g->parent()) {
        bool stop = false;
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!f(*group)) return;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
    float a = 1.0f;
    ForEachGroupUp(obj, [&](const CanvasGroup& g) {
        a *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    bool allowed = true;
    ForEachGroupUp(obj, [&](const CanvasGroup& g) {
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
    bool allowed = true;
    ForEachGroupUp(obj, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace smk
