/*
 * Keeps the list of member toggles and switches the others off when one goes on. Toggles add and
 * remove themselves, and each switch goes through the toggle's own setter, which may call back
 * into the group.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace smk {

void ToggleGroup::NotifyToggleOn(Toggle& on, bool sendCallback) {
    std::vector<Ref<Toggle>> others = toggles_;  // turning one off may change the list
    for (auto& ref : others) {
        Toggle* t = ref.Get();
        if (!t || t == &on) continue;
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Drops references to destroyed toggles before adding, and a second registration of the same
    // toggle changes nothing.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.Get() == &toggle; }))
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool saved = allowSwitchOff;
    // Without this, switching off the last lit toggle would turn it straight back on, since Toggle
    // asks this flag. The caller's setting returns after the loop.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> all = toggles_;
    for (auto& r : all) {
        if (!r) continue;
        if (sendCallback) {
            r->SetIsOn(false);
        } else {
            r->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = saved;
}

}  // namespace smk
