#pragma once
// Keeps a canvas drawn above the scene's fade in step with it: the canvas group's alpha is what
// the fade lets through, so a panel over the HUD darkens with the rest of the screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CanvasGroup;
class Image;

class FadeWithScreen : public Component {
public:
    Ref<Image> fade;
    Ref<CanvasGroup> group;
    void LateUpdate() override;
};

}  // namespace smk
