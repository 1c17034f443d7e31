/*
 * Invokes the event at the given index, ignoring indexes out of range and unset entries.
 */
#include "stunts/OnAnimationEvent.h"

namespace smk {

void OnAnimationEvent::StartEvent(int i) {
    if (i < 0 || i >= static_cast<int>(Events.size())) return;
    if (const auto& e = Events[static_cast<size_t>(i)]) e->Invoke();
}

}  // namespace smk
