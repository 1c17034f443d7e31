/*
 * Shows the last bonus on the HUD for a moment. Each StuntBonus raised by the scene's StuntManager
 * becomes one line of text, the holder is switched on, and a routine switches it off again; the
 * subscription made in Start is given back in OnDestroy.
 */
#include "stunts/StuntBonusMessage.h"

#include "engine/core/Engine.h"
#include "engine/math/NumberFormat.h"
#include "engine/ui/Text.h"
#include "stunts/StuntManager.h"

namespace smk {

void StuntBonusMessage::Start() {
    manager_ = StuntManager::Of(engine());
    if (manager_) sub_ = manager_->OnBonus.Subscribe([this](const StuntBonus& b) { Show(b); });
    if (MessageUI) MessageUI->SetActive(false);
    engine().inspector().Publish("stunt.message", this, [this] {
        const bool shown = MessageUI && MessageUI->activeSelf() && MessageText;
        return InspectValue{shown ? MessageText->text : std::string()};
    });
}

void StuntBonusMessage::OnDestroy() {
    if (manager_ && sub_ != 0) manager_->OnBonus.Unsubscribe(sub_);
    sub_ = 0;
}

std::string StuntBonusMessage::Describe(const StuntBonus& bonus) {
    const std::string points = "+" + FormatN0(bonus.points);
    switch (bonus.kind) {
        case StuntBonusKind::NearMiss: return "NEAR MISS " + points;
        case StuntBonusKind::SpeedTrap:
            // The cast drops the fraction, so 150.9 km/h reads 150.
            return "SPEED TRAP " + FormatN0(static_cast<int>(bonus.speedKmh)) + " KM/H " + points;
        case StuntBonusKind::Police: return "POLICE WRECKED " + points;
        case StuntBonusKind::Race: return "RACE " + points;
    }
    return points;
}

void StuntBonusMessage::Show(const StuntBonus& bonus) {
    if (MessageText) MessageText->text = Describe(bonus);
    if (MessageUI) MessageUI->SetActive(true);
    // The earlier message's timer must go first: left running, it would hide a bonus that came 1.0
    // s later after 0.6 s instead of the full 1.6.
    StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

Routine StuntBonusMessage::HideLater() {
    co_await WaitForSeconds(kShowSeconds);
    if (MessageUI) MessageUI->SetActive(false);
}

}  // namespace smk
