/*
 * Plays the level-up display as one coroutine that works on the menu manager's widgets and fields.
 * The rewards are granted before the first wait, so a routine stopped during a wait has already
 * paid them. The skip flag is read once, after the panel's bar is full, and decides whether the
 * main bar's run-down follows.
 */
#include "menu/LevelUpAnimation.h"

#include "engine/core/Engine.h"
#include "engine/math/NumberFormat.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuManager.h"

namespace smk::LevelUpAnimation {

namespace {
void SetText(const Ref<Text>& t, std::string value) {
    if (Text* label = t.Get()) label->text = std::move(value);
}
void SetFill(const Ref<Image>& bar, float fill) {
    if (Image* image = bar.Get()) image->SetFillAmount(fill);
}
// The glows keep their colour and take the bar's progress as their opacity.
void SetOpacity(const Ref<Image>& glow, float a) {
    if (Image* image = glow.Get()) image->color.a = a;
}
void SetPanelBars(MainMenuManager& m, float fill) {
    SetFill(m.playerLevelFillAnimationPanel, fill);
    SetFill(m.playerLevelFillAnimationPanelGlow, fill);
    SetOpacity(m.playerLevelFillAnimationPanelGlow, fill);
    SetOpacity(m.playerLevelHaloGlow, fill);
}
}  // namespace

Routine Play(MainMenuManager& menu) {
    Engine& engine = menu.engine();
    // This is the sum really paid: when the balance refuses the coins it is 0, and the line reads
    // "+0$".
    const std::int64_t coins = menu.GrantLevelUpRewards();
    co_await WaitForSeconds(kPanelDelaySeconds);
    // The reward lines are written once the localization has chosen its language.
    SetText(menu.playerLevelRewardAText, "+" + FormatN0(menu.newLevelDiff) + menu.MisteryBoxRewardLabel());
    SetText(menu.playerLevelRewardBText, "+" + FormatN0(static_cast<long long>(coins)) + "$");
    menu.OpenIncreasedLevelAnimationPanel();
    SetText(menu.playerLevelTextAnimationPanel, FormatN0(menu.GetPlayerLevel()));
    menu.PlayMenuSound(MainMenuManager::kSoundLevelUpPanel);
    float fill = 0.0f;
    // Frames of 0.02 s add 0.004 each, so the bar takes about 250 of them.
    do {
        fill += kPanelFillSpeed * engine.time().deltaTime();
        SetPanelBars(menu, fill);
        co_await WaitForFrame();
    } while (fill < 1.0f);
    menu.PlayMenuSound(MainMenuManager::kSoundLevelUpFull);
    if (ParticleSystem* fx = menu.newLevelParticles.Get()) fx->Play();
    // SkipLevelAnimation has already opened the main panel; opening it again here could close a
    // panel the player has chosen since.
    if (menu.playerSkippedNewLevelAnimation) co_return;
    menu.OpenMainPanel();
    fill = 1.0f;
    // With levelFill at 0.4 the bar runs down 0.6, which takes one second.
    while (fill > menu.levelFill) {
        fill -= kMainBarDrainSpeed * engine.time().deltaTime();
        SetFill(menu.playerLevelFill, fill);
        co_await WaitForFrame();
    }
}

}  // namespace smk::LevelUpAnimation
