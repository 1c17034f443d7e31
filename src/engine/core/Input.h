#pragma once
// The game's input record: named axes and buttons that a back end (keyboard, gamepad, the
// headless runner) writes and components read. Touch on widgets goes through the UI instead.
#include <map>
#include <string>

namespace smk {

class Input {
public:
    void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    float GetAxis(const std::string& name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.f : it->second;
    }
    void SetButton(const std::string& name, bool down);
    bool GetButton(const std::string& name) const;
    // True on the frame the button went down / up.
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    // Called by the engine at the end of each frame.
    void EndFrame();
    const std::map<std::string, float>& axes() const { return axes_; }

private:
    struct Button {
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };
    std::map<std::string, float> axes_;
    std::map<std::string, Button> buttons_;
};

}  // namespace smk
