#pragma once
// The red band of the rev dial: from 2000 rpm below the player car's maximum up to the maximum,
// laid on the dial's ring as a radial fill turned to where that band starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Image;

class RevRedZone : public Component {
public:
    // The dial's zero mark, in degrees clockwise from the top.
    static constexpr float kZeroMark = -135.0f;

    Ref<Image> band;

    void LateUpdate() override;

private:
    float shownFor_ = -1.0f;
};

}  // namespace smk
