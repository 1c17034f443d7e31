#pragma once
// Relays an animation's events to the scene: StartEvent(i) raises the i-th event when it is set.
#include <memory>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace smk {

class OnAnimationEvent : public Component {
public:
    std::vector<std::shared_ptr<Event<>>> Events;

    void StartEvent(int i);
};

}  // namespace smk
