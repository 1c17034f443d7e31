#pragma once
// The menu scene's controller. It holds the player's profile as the menu shows it (coins, level
// points and the level they give, unopened mystery boxes, the player's name), turns the levels
// earned while driving into rewards with the level-up panel, switches the menu panels and the
// menu camera, lets the player pick single-player or online play, tests the internet connection,
// and starts a drive behind a fade. Drives never call it: they write coins and level points into
// the saved state, and the menu reads them back each time it starts.
//
// Other menu components reach the one manager of the menu scene through `Instance`.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "camera/MenuCameraPositions.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/store/Guarded.h"
#include "menu/MisteryBoxContent.h"

namespace smk {

class AudioClip;
class Animator;
class AudioSource;
class GameObject;
class Image;
class InputField;
class ISavedStore;
class ParticleSystem;
class Text;

class MainMenuManager : public Component {
public:
    // Set while the menu scene's manager lives; null otherwise.
    inline static MainMenuManager* Instance = nullptr;

    // ---- menu sounds (indices into Clips) ----
    static constexpr int kSoundGuardedPanel = 0;
    static constexpr int kSoundCarPicked = 1;
    static constexpr int kSoundChoice = 2;
    static constexpr int kSoundBoxOpening = 3;
    static constexpr int kSoundBought = 5;
    static constexpr int kSoundRefused = 6;
    static constexpr int kSoundReveal = 7;
    static constexpr int kSoundLevelUpPanel = 8;
    static constexpr int kSoundLevelUpFull = 9;
    static constexpr int kClipCount = 10;

    // Build indices of the drives the menu starts.
    static constexpr int kSinglePlayerSceneIndex = 2;
    static constexpr int kLobbySceneIndex = 4;

    // ---- profile ----
    int StartingPlayerCoins;
    bool InternetConnectionActive = false;
    bool playMultiplayer = false;
    bool playerSkippedNewLevelAnimation = false;
    int newLevelDiff = 0;
    float levelFill = 0.0f;
    // The menu text line of the reward label "Mystery Box" (see Localization on the same object).
    int MisteryBoxRewardLine = -1;
    static constexpr const char* kMisteryBoxRewardFallback = " Mystery Box";

    // ---- panels ----
    Ref<GameObject> MainPanel, LevelSelectionPanel, LoadingIcon, DriverSelectionPanel, CarSelectionPanel,
        CarCustomizationPanel, CreditsPanel, MisteryBoxPanel, ReviewPanel;
    std::vector<Ref<GameObject>> reviewPanels;
    Ref<GameObject> LeaderboardPanel, IncreasedLevelAnimationPanel;
    Ref<Image> Fade;

    // ---- main panel and level-up panel widgets ----
    Ref<Text> PlayerCoinsText;
    Ref<InputField> playerNameField;
    Ref<Text> playerLevelText;
    Ref<Image> playerLevelFill, playerLevelFillAnimationPanel, playerLevelFillAnimationPanelGlow, playerLevelHaloGlow;
    Ref<Text> playerLevelTextAnimationPanel, playerLevelRewardAText, playerLevelRewardBText, multiplayerButtonLable;
    Ref<GameObject> multiplayerButtonWarningIcon;
    std::array<Ref<GameObject>, 2> playModeButtonsHighlights;  // [0] single-player, [1] multiplayer
    Ref<GameObject> multiplayerModeVisualElements;

    // ---- mystery box counter and panel ----
    Ref<Image> MisteryBoxMainIcon;
    Ref<GameObject> MisteryBoxCountUI;
    Ref<Text> MisteryBoxAmounttext, MisteryBoxCurrencyText;
    Ref<GameObject> MisteryBoxContainer;
    Ref<ParticleSystem> misteryBoxEffect;
    // The opening of a box (MisteryBoxOpening.cpp): where the drawn content is shown, the open
    // button, the panel's top bar, the prompt, the box's animation, and the content table.
    using MisteryBoxContentType = smk::MisteryBoxContentType;
    using MisteryBoxContent = smk::MisteryBoxContent;
    static constexpr const char* kOpeningMisteryBoxState = "OpeningMisteryBox";
    static constexpr const char* kMisteryBoxIdleState = "MisteryBoxIdle";
    static constexpr double kMisteryBoxRevealSeconds = 5.0;
    Ref<GameObject> MisteryBoxContentInstancePoint;
    Ref<GameObject> OpenMisteryBoxButton;
    Ref<Image> OpenMisteryBoxButtonImage;
    Ref<GameObject> MisteryBoxTopUI;
    Ref<GameObject> MisteryBoxPromptPanel;
    Ref<Image> MisteryBoxPromptPanelIcon;
    Ref<GameObject> MisteryBoxPromptDescriptionPanel;
    Ref<Text> MisteryBoxDescriptionTextPromptPanel;
    Ref<Animator> MisteryBoxAnimator;
    std::vector<MisteryBoxContent> MisteryBoxContents;
    // The entry drawn last (an index into MisteryBoxContents, -1 when none waits for acceptance)
    // and the preview shown for it.
    int MisteryBoxSelectedContent = -1;
    Ref<GameObject> MisteryBoxContentPreview;

    // ---- sound, effects, camera ----
    Ref<AudioSource> Source;
    std::vector<std::shared_ptr<AudioClip>> Clips;
    Ref<ParticleSystem> newLevelParticles;
    Ref<MenuCameraPositions> CameraPositions;  // taken from the same object at scene start

    // ---- events ----
    Event<> OnPlayerCoinChange;
    Event<> OnInternetConnectionChecked;

    MainMenuManager();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- profile ----
    // Adds `i` (negative to spend) when the balance stays within its bounds, saves "Coins" and
    // raises OnPlayerCoinChange; otherwise changes nothing. True when it was applied. The change
    // goes through the engine's CoinWallet, the one owner of the balance.
    bool IncreasePlayerMoney(std::int64_t i);
    void IncreasePlayerMisteryBox(std::int64_t i);
    void UpdatePlayerCoins();
    void UpdatePlayerMisteryBox();
    int GetPlayerCoins() const { return PlayerCoins.Get(); }
    int GetPlayerLevel() const { return playerLevel.Get(); }
    float GetPlayerLevelPoints() const { return playerLevelPoints.Get(); }
    int GetPlayerMisteryBox() const { return PlayerMisteryBox.Get(); }
    const std::string& GetPlayerName() const { return playerName; }
    bool GetInternetConnection() const { return InternetConnectionActive; }
    void SavePlayerName(const std::string& name);
    void DeleteAllSavegames();

    // ---- level-up ----
    void StartNewLevelAnimation();
    void SkipLevelAnimation();
    // The rewards of the levels newly reached, given before anything is shown: one box per level
    // and 100 coins times each level, through the balance bounds. Returns the coins paid, which is
    // 0 when the sum would not fit the balance (a jump of thousands of levels).
    std::int64_t GrantLevelUpRewards();
    bool levelUpRunning() const { return levelUpRoutine_.Running(); }
    std::int64_t lastLevelUpCoins() const { return lastLevelUpCoins_; }
    // " " + the localized "Mystery Box" when this object has a Localization, else the fallback.
    std::string MisteryBoxRewardLabel() const;

    // ---- panels ----
    void OpenMainPanel();
    void OpenLevelSelection();
    void OpenDriverSelection();
    void OpenCarSelection();
    void OpenCredits();
    void OpenCarCustomization();
    void OpenReviewPanel(int cause);
    void OpenMisteryBoxPanel();
    void OpenLeaderboard();
    void OpenIncreasedLevelAnimationPanel();
    void CloseAllUI();
    void EnableDisableMisteryBox(bool b);
    // Bound to OpenMisteryBoxButton: uses one box up and starts its opening.
    void OpenMisteryBox();
    // Bound to the prompt's button: gives the drawn content.
    void AcceptMisteryBoxContent();
    // An index into `weights` drawn by weight with the engine's generator, or -1.
    int GetRandomWeightedIndex(const std::vector<float>& weights);
    bool misteryBoxOpening() const { return misteryBoxRoutine_.Running(); }
    // The panel shown last by a panel operation (empty after CloseAllUI).
    std::string shownPanel() const;

    // ---- play and leave ----
    void SetPlayMode(int i);
    void UpdatePlayButtonIcon();
    void StartLobby();
    void StartNewLevel(int i);
    void Quit();
    // Opens an http or https address in the system browser; anything else is refused.
    void OpenURLfromUI(const std::string& url);
    void PlayMenuSound(int i);
    int lastMenuSound() const { return lastMenuSound_; }

private:
    void LoadPlayerName();
    void LoadPlayerLevel();
    bool IsPlayerLevelIncreased();
    std::string NewPlayerName();
    void ShowPanel(GameObject* panel, MenuCameraPositions::States state, bool keepDriverSelection = false);
    void ConnectionChecked(bool online);
    void SaveLastScene();
    void Publish();
    void PublishMisteryBox();
    ISavedStore* store() const;

    // The balance as the menu shows it: set from the wallet at every change and reload (it keeps
    // showing the old value after DeleteAllSavegames until the scene starts again).
    GuardedInt PlayerCoins;
    GuardedInt playerLevel;
    GuardedFloat playerLevelPoints;
    GuardedInt PlayerMisteryBox;
    std::string playerName;
    Ref<GameObject> shownPanel_;
    RoutineHandle levelUpRoutine_;
    RoutineHandle misteryBoxRoutine_;
    Routine OpeningMisteryBox();
    void ShowMisteryBoxPrompt(const MisteryBoxContent& content);
    void DimOpenMisteryBoxButton();
    std::int64_t lastLevelUpCoins_ = 0;
    int lastMenuSound_ = -1;
    int quitSubscription_ = 0;
    int coinSubscription_ = 0;
};

}  // namespace smk
