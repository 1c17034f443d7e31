/*
 * Recomputes the group's alpha on every late update: a fade at 0.3 leaves the panel at 0.7.
 */
#include "hud/FadeWithScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace smk {

void FadeWithScreen::LateUpdate() {
    CanvasGroup* g = group.Get();
    if (!g) return;
    const Image* f = fade.Get();
    const bool covering = f && f->isActiveAndEnabled() && f->gameObject().activeInHierarchy();
    g->alpha = covering ? 1.f - f->color.a : 1.f;
    // A fully darkened panel stops catching clicks.
    g->blocksRaycasts = g->alpha > 0.f;
}

}  // namespace smk
