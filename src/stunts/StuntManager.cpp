/*
 * Connects the stunt chain to the rest of a driving scene. The car's fields, written from outside,
 * go into the chain in Update, and the chain's events come back as sounds, animations, icons and
 * saved coins and level points. Bonuses and breaks enter through BreakPoints, outside the frame's
 * scoring, and a scene-wide chain break also wipes the car's last report. The HUD is drawn from
 * the chain's own state, which public fields name by reference, so a write to them changes the
 * chain.
 */
#include "stunts/StuntManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include "core/CoinWallet.h"
#include "core/GameplaySceneManager.h"
#include "core/ManageTrailerMode.h"
#include "core/SavedStateKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Rounding.h"
#include "engine/render/Animator.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stunts/StuntFrame.h"

namespace smk {

namespace keys = SavedStateKeys;

namespace {
void PlayState(const Ref<Animator>& a, const std::string& state) {
    if (a) a->Play(state);
}
// Restarts a one-shot state even when it is the current one.
void Restart(const Ref<Animator>& a, const std::string& state) {
    if (a) a->Play(state, -1, 0.0f);
}
void SetAlpha(const Ref<Image>& image, float alpha) {
    if (image) image->color.a = alpha;
}
// False for a missing source too, so a caller may use the source once this is true.
bool Silent(const Ref<AudioSource>& s) { return s && !s->isPlaying(); }
void ZeroLocalHeight(const Ref<GameObject>& g) {
    if (!g) return;
    Vector3 p = g->transform().localPosition();
    p.y = 0.0f;
    g->transform().SetLocalPosition(p);
}
}  // namespace

StuntManager* StuntManager::Of(Engine& engine) { return engine.FindObjectOfType<StuntManager>(); }

StuntManager::StuntManager()
    : chain_([this](std::string_view line) { engine().log().Warning(line); }),
      PlayerCurrency("PlayerCurrency", [this](std::string_view line) { engine().log().Warning(line); }) {
    ListenToChain();
}

// The chain lives and dies with the manager, so its listeners need no unsubscribing.
void StuntManager::ListenToChain() {
    chain_.pointsMade.Subscribe([this](float step) { RaisePitch(step); });
    chain_.multiplierRaised.Subscribe([this] { OnMultiplierRaised(); });
    chain_.broken.Subscribe([this](bool hadPoints) {
        if (hadPoints) ShowBroken();
    });
    chain_.bonusTaken.Subscribe([this](HitPoint::HitPointType type) { OnBonusTaken(type); });
    chain_.banked.Subscribe([this](int value, bool hadPoints) { OnBanked(value, hadPoints); });
}

ISavedStore* StuntManager::Store() const { return engine().services().Get<ISavedStore>(); }

bool StuntManager::InTrailerMode() const { return trailerMode && trailerMode->TrailerModeEnabled; }

void StuntManager::Start() {
    trailerMode = GetComponent<ManageTrailerMode>();
    LoadPlayerCurrency();
    MaxPointMultiplier = kMaxPointMultiplier;
    PublishValues();
    scene_ = GameplaySceneManager::Instance;
    if (scene_) {
        // The break comes first, then the old car's readings go, so Update scores a car at rest on
        // the ground until new ones arrive.
        chainBreakSub_ = scene_->OnStuntChainBreak.Subscribe([this] {
            BreakPoints(HitPoint::HitPointType::reset);
            ForgetCarState();
        });
    }
    StartRoutine(WarmUp());
    // A purchase in the map or any other writer of the coins shows on the HUD at once.
    coinSub_ = CoinWallet::Of(engine()).changed.Subscribe([this](int balance) {
        PlayerCurrency = balance;
        UpdatePlayerCurrencyText();
    });
}

void StuntManager::OnDestroy() {
    if (coinSub_ != 0) CoinWallet::Of(engine()).changed.Unsubscribe(coinSub_);
    coinSub_ = 0;
    if (scene_ && chainBreakSub_ != 0) scene_->OnStuntChainBreak.Unsubscribe(chainBreakSub_);
    chainBreakSub_ = 0;
}

// Update does nothing until this ends, so the first 2 seconds of driving earn no points; bonuses
// through BreakPoints still enter the chain meanwhile.
Routine StuntManager::WarmUp() {
    co_await WaitForSeconds(kWarmUpSeconds);
    IsActive = true;
}

void StuntManager::PublishValues() {
    Inspector& in = engine().inspector();
    in.Publish("stunt.points", this, [this] { return InspectValue{static_cast<long long>(ActualStuntPoints.Get())}; });
    in.Publish("stunt.multiplier", this, [this] { return InspectValue{static_cast<long long>(ActualPointMultiplier)}; });
    in.Publish("stunt.coins", this, [this] { return InspectValue{static_cast<long long>(PlayerCurrency.Get())}; });
    in.Publish("stunt.banked", this, [this] { return InspectValue{bankedThisDrive_}; });
    in.Publish("stunt.active", this, [this] { return InspectValue{IsActive}; });
}

void StuntManager::LoadPlayerCurrency() {
    PlayerCurrency = CoinWallet::Of(engine()).Balance(keys::kCoinsDefaultInStunts);
    UpdatePlayerCurrencyText();
}

void StuntManager::UpdatePlayerCurrencyText() {
    if (PlayerCurrencyTextBank) PlayerCurrencyTextBank->text = FormatN0(PlayerCurrency.Get());
}

// The order matters: RefreshHud follows Score, so a chain banked this frame is shown empty at
// once, while a multiplier raised by StepMultiplier reaches the text on the next frame.
void StuntManager::Update() {
    if (!IsActive) return;
    const float step = engine().time().fixedDeltaTime();
    // The braces fill CarState by position, so this order must match its field order.
    chain_.Score({Speed, DriftingNow, DriftAngle, isOnRoad, IsGrounded, JumpHeight}, step, InTrailerMode());
    RefreshHud();
    chain_.StepMultiplier(step);
    BlendPanel();
    StuntIcon();
}

// The points sound rises with the chain while it is being fed.
void StuntManager::RaisePitch(float step) {
    if (!StuntPointSource) return;
    // At a 0.02 s step each scoring frame adds 0.002, so the climb from 1.0 to the 2.5 ceiling
    // takes about 750 frames; OnBanked sets it back.
    const float pitch = StuntPointSource->pitch() + kPitchRise * step;
    StuntPointSource->SetPitch(pitch < kMinPitch ? kMinPitch : (pitch > kMaxPitch ? kMaxPitch : pitch));
    if (Silent(StuntPointSource)) StuntPointSource->Play();
}

void StuntManager::RefreshHud() {
    const bool showing = RemainingPointTime > 0.0f;
    if (StuntPointUI && StuntPointUI->activeSelf() != showing) StuntPointUI->SetActive(showing);
    const int points = ActualStuntPoints.Get();
    // The text is rebuilt just when the number has changed; shownPoints_ starts at -1, so the
    // first 0 is written too.
    if (PointText && points != shownPoints_) {
        PointText->text = FormatN0(points);
        shownPoints_ = points;
    }
    if (MultiplierText && ActualPointMultiplier != shownMultiplier_) {
        MultiplierText->text = FormatN0(ActualPointMultiplier);
        shownMultiplier_ = ActualPointMultiplier;
    }
    // With the timer at zero or below, the panel is put back to rest on every frame, which also
    // clears the overlay and icon left by a break or a bonus.
    if (showing) return;
    PlayState(StuntPointAnimation, idle_);
    PlayState(StuntPointMultiplierAnimation, idle_);
    PlayState(StuntPointDisplayAnimation, idle_);
    PlayState(StuntIconAnimation, idle_);
    ZeroLocalHeight(StuntPointDisplayerUI);
    ZeroLocalHeight(StuntPointMultiplayerUI);
    SetAlpha(BrokeScreenIUI, 0.0f);
    SetAlpha(StuntIconImage, 0.0f);
}

void StuntManager::OnMultiplierRaised() {
    Restart(StuntPointMultiplierAnimation, multiplierIncrease_);
    if (!InTrailerMode() && MultiplierPointSource) MultiplierPointSource->Play();
}

void StuntManager::BlendPanel() {
    // x grows from 0 on a full timer to 1 as the time runs out: 1.8 s left gives 0.4, below the
    // threshold, so Blend stays 0; 1.2 s left gives 0.6, which is passed on.
    const float x = (kPointTime - RemainingPointTime) / kPointTime;
    if (StuntPointAnimation) StuntPointAnimation->SetFloat(blend_, x > kBlendThreshold ? x : 0.0f);
}

void StuntManager::StuntIcon() {
    if (IsMakingPoints) {
        // The first match wins: drift, then speed, then air. The positive factors do not shift
        // this test, since it asks just whether the product is above 0.
        if (DriftingNow && DriftAngle * kDriftIconFactor * Speed / kDriftIconDivisor > 0.0f) return EnableStuntIcon(kIconDrift);
        if (Speed > kSpeedIconSpeed) return EnableStuntIcon(kIconSpeed);
        if (!IsGrounded && JumpHeight * kAirIconFactor > 0.0f) return EnableStuntIcon(kIconAir);
    }
    // Forgetting the icon lets the same one play again when points resume; without this,
    // EnableStuntIcon would drop it as a repeat.
    lastIcon = kIconNone;
}

void StuntManager::EnableStuntIcon(int icon) {
    // The repeat check lets an icon's animation run on while its cause lasts, as StuntIcon asks
    // for it every frame; the range check guards the array index and turns away kIconNone.
    if (icon == lastIcon || icon < 0 || icon >= kIconCount) return;
    lastIcon = icon;
    if (StuntIconImage) {
        StuntIconImage->sprite = StuntIcons[static_cast<size_t>(icon)];
        StuntIconImage->color.a = 1.0f;
    }
    Restart(StuntIconAnimation, pointIcon_);
}

void StuntManager::ShowBroken() {
    if (!InTrailerMode() && Silent(BreakPointSource)) BreakPointSource->Play();
    Restart(StuntPointAnimation, broken_);
    Restart(StuntPointMultiplierAnimation, multiplierBroken_);
    Restart(StuntPointDisplayAnimation, displayBroken_);
    PlayState(StuntIconAnimation, idle_);
    SetAlpha(StuntIconImage, 0.0f);
    // The broken-chain overlay is what the "Broken" state shows; it fades with the panel.
    SetAlpha(BrokeScreenIUI, 1.0f);
}

void StuntManager::BreakPoints(HitPoint::HitPointType type, int p) {
    if (type == HitPoint::HitPointType::MisteryBox) {
        // The box is the player's from the moment it is touched, whatever becomes of the chain.
        if (ISavedStore* store = Store()) {
            // Held to the int range, as the menu holds the count: a full count stays full.
            const int count = store->GetInt(keys::kMisteryBox, keys::kMisteryBoxDefault);
            store->SetInt(keys::kMisteryBox, count < std::numeric_limits<int>::max() ? count + 1 : count);
        }
    }
    chain_.Take(type, p);
}

void StuntManager::OnBonusTaken(HitPoint::HitPointType type) {
    EnableStuntIcon(type == HitPoint::HitPointType::MisteryBox ? kIconBox : kIconBonus);
}

void StuntManager::AddBonus(const StuntBonus& bonus) {
    // The chain takes the points first, so OnBonus listeners find it already fed and its timer
    // full.
    BreakPoints(HitPoint::HitPointType::addInstant, bonus.points);
    OnBonus.Invoke(bonus);
}

// IsMakingPoints is the chain's own flag: left true, it would go on refilling the idle timer in
// trailer mode, where Score does not work it out afresh. The rest return to their defaults in the
// header, which score 0.
void StuntManager::ForgetCarState() {
    IsMakingPoints = false;
    Speed = 0.0f;
    DriftingNow = false;
    DriftAngle = 0.0f;
    isOnRoad = false;
    IsGrounded = true;
    JumpHeight = 0.0f;
}

void StuntManager::OnBanked(int value, bool hadPoints) {
    if (ISavedStore* store = Store()) {
        const float level = store->GetFloat(keys::kPlayerLevelPoints, keys::kPlayerLevelPointsDefault);
        // Level points take a hundredth of the banked value, in float, so a bank of 250 adds 2.5.
        store->SetFloat(keys::kPlayerLevelPoints, level + static_cast<float>(value) / kLevelPointsDivisor);
    }
    // The bank goes onto the saved balance through the wallet, which also refreshes PlayerCurrency.
    PlayerCurrency = CoinWallet::Of(engine()).Bank(value, keys::kCoinsDefaultInStunts);
    bankedThisDrive_ += value;
    if (hadPoints && !InTrailerMode() && Silent(StuntEndPointSource)) StuntEndPointSource->Play();
    if (StuntPointSource) StuntPointSource->SetPitch(kMinPitch);
    UpdatePlayerCurrencyText();
}

}  // namespace smk
