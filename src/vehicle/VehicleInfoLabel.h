#pragma once
// The vehicle package's on-screen info label: a line of text shown for a few seconds (the lobby's
// progress messages go through it). A scene without one simply shows nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Engine;
class Text;

class VehicleInfoLabel : public Component {
public:
    static constexpr double kDefaultSeconds = 2.5;

    Ref<Text> text;

    // The scene's label, hidden ones included; null when the scene has none.
    static VehicleInfoLabel* Find(Engine& engine);
    // Shows `message` on the scene's label if it has one; false when there is none.
    static bool ShowMessage(Engine& engine, const std::string& message, double seconds = kDefaultSeconds);

    void Show(const std::string& message, double seconds = kDefaultSeconds);
    const std::string& message() const { return message_; }

private:
    Routine HideAfter(double seconds);

    std::string message_;
    RoutineHandle hide_;
};

}  // namespace smk
