#pragma once
// An on/off switch. In a toggle group, turning one on turns the others off.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace smk {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // The check mark: enabled exactly while the toggle is on.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace smk
