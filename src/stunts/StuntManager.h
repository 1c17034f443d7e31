#pragma once
// The stunt scoring of a driving scene: the running chain of points, its multiplier, banking the
// chain into coins and level points, breaking it, and the points panel of the HUD. The player's car
// feeds it every frame (StuntPointManager); hit points, near misses, speed traps and wrecked police
// cars reach it through BreakPoints.
#include <array>
#include <memory>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/store/Guarded.h"
#include "stunts/HitPoint.h"
#include "stunts/StuntBonus.h"
#include "stunts/StuntChain.h"

namespace smk {

class Animator;
class AudioSource;
class GameObject;
class ISavedStore;
class Image;
class GameplaySceneManager;
class ManageTrailerMode;
class Text;
class Texture;

class StuntManager : public Component {
    // The chain's rule, first so the fields below can name its state.
    StuntChain chain_;

public:
    static constexpr int kMaxPointMultiplier = StuntChain::kMaxPointMultiplier;
    static constexpr float kPointTime = StuntChain::kPointTime;
    static constexpr float kIdleRunDown = StuntChain::kIdleRunDown;
    static constexpr float kMultiplierRunDown = StuntChain::kMultiplierRunDown;
    static constexpr float kMultiplierTimePerStep = StuntChain::kMultiplierTimePerStep;
    static constexpr float kPitchRise = 0.1f;
    static constexpr float kMinPitch = 1.0f;
    static constexpr float kMaxPitch = 2.5f;
    static constexpr float kBlendThreshold = 0.5f;
    static constexpr double kWarmUpSeconds = 2.0;
    static constexpr int kLevelPointsDivisor = 100;
    static constexpr int kIconCount = 5;
    enum Icon : int { kIconNone = -1, kIconDrift = 0, kIconSpeed = 1, kIconAir = 2, kIconBonus = 3, kIconBox = 4 };
    static constexpr float kDriftIconFactor = 5.0f;
    static constexpr float kDriftIconDivisor = 200.0f;
    static constexpr float kSpeedIconSpeed = 150.0f;
    static constexpr float kAirIconFactor = 0.15f;

    // The scene's scoring (there is one per driving scene); null when the scene has none.
    static StuntManager* Of(Engine& engine);

    StuntManager();

    // ---- chain state (the chain's own fields, by the scoring's names) ----
    bool& IsMakingPoints = chain_.makingPoints;
    GuardedInt& ActualStuntPoints = chain_.points;
    int& ActualPointMultiplier = chain_.multiplier;
    int& MaxPointMultiplier = chain_.maxMultiplier;
    float& RemainingPointTime = chain_.remainingTime;
    float& NextMultiplierTime = chain_.nextMultiplierTime;
    bool IsActive = false;
    int lastIcon = kIconNone;
    // ---- fed by the player's car every frame ----
    float Speed = 0.0f;
    bool DriftingNow = false;
    float DriftAngle = 0.0f;
    bool isOnRoad = false;
    bool IsGrounded = true;
    float JumpHeight = 0.0f;
    // ---- the HUD panel (set by the scene) ----
    Ref<Text> PlayerCurrencyTextBank;
    Ref<GameObject> StuntPointUI;
    Ref<Text> PointText;
    Ref<Text> MultiplierText;
    Ref<GameObject> StuntPointDisplayerUI;
    Ref<GameObject> StuntPointMultiplayerUI;
    Ref<Image> BrokeScreenIUI;
    Ref<Image> StuntIconImage;
    Ref<Animator> StuntPointAnimation;
    Ref<Animator> StuntPointMultiplierAnimation;
    Ref<Animator> StuntPointDisplayAnimation;
    Ref<Animator> StuntIconAnimation;
    Ref<AudioSource> StuntPointSource;
    Ref<AudioSource> StuntEndPointSource;
    Ref<AudioSource> MultiplierPointSource;
    Ref<AudioSource> BreakPointSource;
    std::array<std::shared_ptr<Texture>, kIconCount> StuntIcons{};
    Ref<ManageTrailerMode> trailerMode;

    // ---- operations ----
    // The single entry for every bonus and every break of the chain.
    void BreakPoints(HitPoint::HitPointType type, int p = 0);
    // A near miss, a speed trap or a wrecked police car: its points start or restart the chain as an
    // instant bonus, then the HUD message and whoever else listens hear of it.
    void AddBonus(const StuntBonus& bonus);
    Event<const StuntBonus&> OnBonus;
    // Reloads the coin balance from the saved state (after a purchase in the map wrote it).
    void LoadPlayerCurrency();
    void UpdatePlayerCurrencyText();
    int GetPlayerCurrency() const { return PlayerCurrency.Get(); }
    void StuntIcon();
    void EnableStuntIcon(int icon);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool InTrailerMode() const;
    ISavedStore* Store() const;
    // Listeners of the chain: the sounds, the HUD and the bank.
    void ListenToChain();
    void RaisePitch(float step);
    void RefreshHud();
    void OnMultiplierRaised();
    void BlendPanel();
    void OnBonusTaken(HitPoint::HitPointType type);
    void OnBanked(int value, bool hadPoints);
    // A respawn or a swap: the car that was fed is gone or moved, so nothing it reported may score.
    void ForgetCarState();
    void ShowBroken();
    void PublishValues();
    Routine WarmUp();

    // The balance the HUD shows, in step with the coin wallet.
    GuardedInt PlayerCurrency;
    // A respawn or an in-place swap breaks the chain.
    Ref<GameplaySceneManager> scene_;
    int chainBreakSub_ = 0;
    int coinSub_ = 0;
    // Coins banked since the scene started (for the headless runner).
    long long bankedThisDrive_ = 0;
    int shownPoints_ = -1;
    int shownMultiplier_ = -1;
    // State and parameter names built once, so a frame of the HUD makes no strings.
    const std::string idle_ = "Idle";
    const std::string broken_ = "Broken";
    const std::string multiplierBroken_ = "PointsMultiplierBroken";
    const std::string displayBroken_ = "StuntPointsDisplayBroken";
    const std::string multiplierIncrease_ = "PointsMultiplierIncrease";
    const std::string pointIcon_ = "PointIcon";
    const std::string blend_ = "Blend";
};

}  // namespace smk
