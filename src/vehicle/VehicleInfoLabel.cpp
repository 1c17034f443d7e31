/*
 * Puts a message into a text object and starts a timed routine that hides that object again.
 */
#include "vehicle/VehicleInfoLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace smk {

VehicleInfoLabel* VehicleInfoLabel::Find(Engine& engine) { return engine.FindObjectOfType<VehicleInfoLabel>(true); }

bool VehicleInfoLabel::ShowMessage(Engine& engine, const std::string& message, double seconds) {
    VehicleInfoLabel* label = Find(engine);
    if (!label) return false;
    label->Show(message, seconds);
    return true;
}

void VehicleInfoLabel::Show(const std::string& message, double seconds) {
    message_ = message;
    if (Text* t = text.Get()) {
        t->text = message;
        t->gameObject().SetActive(true);
    }
    // The message is already stored and written by now; an inactive label only skips the timer.
    if (!gameObject().activeInHierarchy()) return;
    // Without this, the timer of an earlier message would hide the newer one too soon.
    StopRoutine(hide_);
    hide_ = StartRoutine(HideAfter(seconds));
}

Routine VehicleInfoLabel::HideAfter(double seconds) {
    co_await WaitForSeconds(seconds);
    // Looked up again after the wait, as the text may be gone by then.
    if (Text* t = text.Get()) t->gameObject().SetActive(false);
}

}  // namespace smk
