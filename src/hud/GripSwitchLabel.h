#pragma once
// The grip switch's caption: the handling the car drives with now, "DRIFT" or "GRIP".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Text;

class GripSwitchLabel : public Component {
public:
    static constexpr int kGripIndex = 1;  // the scene manager's grip handling; anything else drifts

    Ref<Text> label;

    static const char* Caption(int gripIndex) { return gripIndex == kGripIndex ? "GRIP" : "DRIFT"; }
    void LateUpdate() override;
};

}  // namespace smk
