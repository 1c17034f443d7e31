/*
 * Turns button states reported by a back end into held, pressed and released answers that last
 * until EndFrame.
 */
#include "engine/core/Input.h"

namespace smk {

// Only a change of state sets a flag, so repeated reports count once. A press and release within
// one frame leave both flags set.
void Input::SetButton(const std::string& name, bool down) {
    Button& b = buttons_[name];
    if (down && !b.down) b.pressedThisFrame = true;
    if (!down && b.down) b.releasedThisFrame = true;
    b.down = down;
}

bool Input::GetButton(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool Input::GetButtonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.pressedThisFrame;
}

bool Input::GetButtonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.releasedThisFrame;
}

void Input::EndFrame() {
    for (auto& [name, b] : buttons_) {
        b.pressedThisFrame = false;
        b.releasedThisFrame = false;
    }
}

}  // namespace smk
