#pragma once
// A widget that runs its click event when a press and release both land on it.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace smk {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace smk
