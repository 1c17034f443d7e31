#pragma once
// On effect objects: five seconds after the object is shown it goes away again, hidden (a pooled
// spark, ready for the next collision) when `Disable` is set, destroyed otherwise.
#include "engine/core/Component.h"

namespace smk {

class AutoDestroyAfterSeconds : public Component {
public:
    static constexpr double kLifetime = 5.0;
    bool Disable = false;

    void OnEnable() override;

private:
    Routine Expire();
};

}  // namespace smk
