#pragma once
// Fades, locks or lets touches through a whole panel at once. Groups nest: their alphas multiply,
// and a group that is not interactable (or does not block raycasts) makes everything beneath it so,
// up to a group that ignores its parents.
#include "engine/core/Component.h"

namespace smk {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups at and above the object add up to.
    static float EffectiveAlpha(const GameObject& obj);
    static bool AllowsInteraction(const GameObject& obj);
    static bool AllowsRaycasts(const GameObject& obj);
};

}  // namespace smk
