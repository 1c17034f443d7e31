#pragma once
// A sprite or a plain colour over the widget's rect, optionally drawn as a fill bar.
#include <memory>

#include "engine/resources/Texture.h"
#include "engine/ui/Graphic.h"

namespace smk {

class Image : public Graphic {
public:
    std::shared_ptr<Texture> sprite;  // null: a plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void FillDrawItem(UiDrawItem& item) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace smk
