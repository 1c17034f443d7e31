#pragma once
// A button's set of objects that it shows and hides together: each press flips every one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class ButtonToggleObjects : public Component {
public:
    std::vector<Ref<GameObject>> objects;
    void SwitchElements();
};

}  // namespace smk
