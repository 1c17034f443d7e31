/*
 * Runs the main menu: it loads the player's saved profile, shows one panel at a time, settles
 * between online and single play and leaves for the chosen scene. Start fills the profile first,
 * then opens either the level-up sequence or the main panel, and starts the connection test whose
 * answer arrives later in ConnectionChecked. Coins belong to the CoinWallet; PlayerCoins here is a
 * copy that the wallet's event refreshes. The functions that open a panel go through ShowPanel,
 * which also moves the camera, and StartNewLevel closes everything down before the scene changes.
 */
#include "menu/MainMenuManager.h"

#include "camera/MenuCameraPositions.h"
#include "core/CoinWallet.h"
#include "core/SavedStateKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/math/NumberFormat.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/ConnectivityProbe.h"
#include "menu/LevelUpAnimation.h"
#include "menu/MenuFade.h"
#include "menu/ProfileMath.h"
#include "settings/GameSettings.h"
#include "settings/Localization.h"

namespace smk {

namespace Keys = SavedStateKeys;

namespace {
constexpr int kMisteryBoxCounterLimit = 99;
constexpr float kDimmedIconOpacity = 0.3f;
constexpr Color kUnavailableLabel{0.5f, 0.5f, 0.5f, 0.5f};
constexpr const char* kCoinSuffix = "$";

void SetText(const Ref<Text>& t, std::string value) {
    if (Text* label = t.Get()) label->text = std::move(value);
}
void SetShown(const Ref<GameObject>& g, bool shown) {
    if (GameObject* obj = g.Get()) obj->SetActive(shown);
}
bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

// The warning callbacks look up the engine when they run, not while the manager is being built.
MainMenuManager::MainMenuManager()
    : StartingPlayerCoins(Keys::kStartingPlayerCoins),
      PlayerCoins("PlayerCoins", [this](std::string_view line) { engine().log().Warning(line); }),
      playerLevel(
          "playerLevel", [this](std::string_view line) { engine().log().Warning(line); }, ProfileMath::kMinLevel),
      playerLevelPoints("playerLevelPoints", [this](std::string_view line) { engine().log().Warning(line); }),
      PlayerMisteryBox("PlayerMisteryBox", [this](std::string_view line) { engine().log().Warning(line); }) {}

ISavedStore* MainMenuManager::store() const { return engine().services().Get<ISavedStore>(); }

void MainMenuManager::Awake() {
    Instance = this;
    // The chase camera of the last drive is kept across scene loads; the menu has its own.
    for (auto& root : engine().roots())
        if (root->IsAlive() && root->dontDestroyOnLoad() && root->GetComponentInChildren<Camera>(true))
            engine().Destroy(root.get());
    // The handlers here and below capture `this`, so their ids are kept for OnDestroy to remove
    // them.
    quitSubscription_ = engine().applicationQuitting.Subscribe([this] { SaveLastScene(); });
    // Whoever changes the coins (a reward, a purchase), the balance shown follows the wallet.
    coinSubscription_ = CoinWallet::Of(engine()).changed.Subscribe([this](int balance) {
        // Updates the value and tells the listeners, but writes no label itself; UpdatePlayerCoins
        // does that.
        PlayerCoins = balance;
        OnPlayerCoinChange.Invoke();
    });
    Publish();
}

void MainMenuManager::Start() {
    StartRoutine(MenuFade::FadeIn(engine(), Fade));
    if (auto* poses = GetComponent<MenuCameraPositions>()) CameraPositions = poses;
    // Has to come before the level-up rewards, because IncreasePlayerMisteryBox adds to the count
    // loaded here.
    UpdatePlayerMisteryBox();
    LoadPlayerName();
    // The level must be known before IsPlayerLevelIncreased compares it with the stored one.
    LoadPlayerLevel();
    UpdatePlayerCoins();
    if (IsPlayerLevelIncreased()) {
        StartNewLevelAnimation();
    } else {
        OpenMainPanel();
    }
    EnableDisableMisteryBox(false);
    const std::string address = GameSettings::Of(engine()).GetString(GameSettings::kConnectivityTestUrl);
    StartRoutine(
        ConnectivityProbe::Run(IHttpClient::Of(engine()), address, [this](bool online) { ConnectionChecked(online); }));
}

void MainMenuManager::OnDestroy() {
    engine().applicationQuitting.Unsubscribe(quitSubscription_);
    CoinWallet::Of(engine()).changed.Unsubscribe(coinSubscription_);
    // Another manager may have taken over Instance in its own Awake; its pointer must not be
    // cleared here.
    if (Instance == this) Instance = nullptr;
}

// ---- profile ----

bool MainMenuManager::IncreasePlayerMoney(std::int64_t i) {
    // The wallet works from the saved balance, applies the bounds, saves, and tells this menu
    // (which then raises OnPlayerCoinChange).
    return CoinWallet::Of(engine()).Add(i, StartingPlayerCoins);
}

// The sum is saturated, so a very large reward stops at the limit instead of wrapping. It is saved
// before UpdatePlayerMisteryBox, which reads the count back from the store and would otherwise
// bring the old one back.
void MainMenuManager::IncreasePlayerMisteryBox(std::int64_t i) {
    const int count = ProfileMath::AddSaturating(PlayerMisteryBox.Get(), i);
    PlayerMisteryBox = count;
    if (ISavedStore* s = store()) s->SetInt(Keys::kMisteryBox, count);
    UpdatePlayerMisteryBox();
}

// The balance is asked of the wallet afresh, with StartingPlayerCoins handed over for a player who
// has no saved balance yet.
void MainMenuManager::UpdatePlayerCoins() {
    PlayerCoins = CoinWallet::Of(engine()).Balance(StartingPlayerCoins);
    const std::string shown = FormatN0(PlayerCoins.Get());
    SetText(PlayerCoinsText, shown);
    SetText(MisteryBoxCurrencyText, shown);
}

// At zero or below, the icon is dimmed to 0.3 opacity and the counter is hidden. Without a store
// the default count is used.
void MainMenuManager::UpdatePlayerMisteryBox() {
    const ISavedStore* s = store();
    const int count = s ? s->GetInt(Keys::kMisteryBox, Keys::kMisteryBoxDefault) : Keys::kMisteryBoxDefault;
    PlayerMisteryBox = count;
    if (Image* icon = MisteryBoxMainIcon.Get())
        icon->color = count <= 0 ? Color(1.0f, 1.0f, 1.0f, kDimmedIconOpacity) : Color::white;
    SetShown(MisteryBoxCountUI, count > 0);
    SetText(MisteryBoxAmounttext, FormatCounter(count, kMisteryBoxCounterLimit));
}

std::string MainMenuManager::NewPlayerName() {
    // The upper bound of Range is exclusive, so the + 1 lets the highest number be drawn too.
    const int number = engine().random().Range(0, Keys::kGeneratedPlayerNameMaxNumber + 1);
    return std::string(Keys::kGeneratedPlayerNamePrefix) + std::to_string(number);
}

// A generated name is saved at once, so the player meets the same one on the next visit. The field
// is filled without a notification, so that loading the name does not count as an edit.
void MainMenuManager::LoadPlayerName() {
    ISavedStore* s = store();
    if (s && s->HasKey(Keys::kPlayerName)) {
        playerName = s->GetString(Keys::kPlayerName);
    } else {
        playerName = NewPlayerName();
        if (s) s->SetString(Keys::kPlayerName, playerName);
    }
    if (InputField* field = playerNameField.Get()) field->SetTextWithoutNotify(playerName);
}

void MainMenuManager::SavePlayerName(const std::string& name) {
    // The name is kept exactly as typed; only an empty one is replaced by a new generated name.
    playerName = name.empty() ? NewPlayerName() : name;
    if (ISavedStore* s = store()) s->SetString(Keys::kPlayerName, playerName);
    // The field is rewritten only when the name was replaced; otherwise the player's own text is
    // already the saved name.
    if (name.empty())
        if (InputField* field = playerNameField.Get()) field->SetTextWithoutNotify(playerName);
}

// Clears the store only. Values already loaded, such as playerName and PlayerCoins, stay as they
// are until they are read again.
void MainMenuManager::DeleteAllSavegames() {
    if (ISavedStore* s = store()) s->DeleteAll();
}

// The level and the bar's fill are worked out from the saved points. The level saved under
// kPlayerLevel is not used here; it records how far level-ups have been rewarded.
void MainMenuManager::LoadPlayerLevel() {
    const ISavedStore* s = store();
    playerLevelPoints =
        s ? s->GetFloat(Keys::kPlayerLevelPoints, Keys::kPlayerLevelPointsDefault) : Keys::kPlayerLevelPointsDefault;
    const ProfileMath::Level l = ProfileMath::LevelFromPoints(playerLevelPoints.Get());
    playerLevel = l.level;
    levelFill = l.fill;
    if (Image* bar = playerLevelFill.Get()) bar->SetFillAmount(levelFill);
    SetText(playerLevelText, std::to_string(l.level));
}

// Compares the level from the points with the last rewarded one and leaves the difference in
// newLevelDiff for the rewards. With 3 stored and level 5 reached, newLevelDiff is 2, 5 is stored
// and the result is true. Storing the level here, before anything is paid, means the next visit
// finds 5 against 5 and does not pay again. A stored level equal to or above the current one is
// left alone and gives false.
bool MainMenuManager::IsPlayerLevelIncreased() {
    ISavedStore* s = store();
    int stored = s ? s->GetInt(Keys::kPlayerLevel, Keys::kPlayerLevelDefaultInMenu) : Keys::kPlayerLevelDefaultInMenu;
    // A level removed from the save outside the game would pay every level-up again: the level the
    // points give is taken as already rewarded, and stored again.
    if (s && s->LostToTamper(Keys::kPlayerLevel)) {
        stored = playerLevel.Get();
        s->SetInt(Keys::kPlayerLevel, stored);
        engine().log().Warning("Saved player level was lost; level-ups up to the level the points give are not paid again");
    }
    // A stored level far below zero would overflow a 32-bit difference.
    newLevelDiff = ProfileMath::AddSaturating(playerLevel.Get(), -static_cast<std::int64_t>(stored));
    if (stored >= playerLevel.Get()) return false;
    if (s) s->SetInt(Keys::kPlayerLevel, playerLevel.Get());
    return true;
}

// ---- level-up ----

void MainMenuManager::StartNewLevelAnimation() { levelUpRoutine_ = StartRoutine(LevelUpAnimation::Play(*this)); }

// Relies on newLevelDiff from IsPlayerLevelIncreased and must run once per increase, since each
// call pays again. The boxes are given even when the coins are refused. Returns the coins really
// paid: the full sum or 0, never a part.
std::int64_t MainMenuManager::GrantLevelUpRewards() {
    IncreasePlayerMisteryBox(newLevelDiff);
    // The sum is taken in 64 bits and then offered to the balance like any other payment: from
    // level 1 to about 6554 and beyond it no longer fits the balance, and is then not paid at all.
    const std::int64_t coins = ProfileMath::LevelUpCoins(playerLevel.Get(), newLevelDiff);
    lastLevelUpCoins_ = IncreasePlayerMoney(coins) ? coins : 0;
    if (lastLevelUpCoins_ != coins) engine().log().Info("Level-up coins not paid: the balance cannot hold them");
    return lastLevelUpCoins_;
}

// Does not stop the running routine: it goes on filling the panel's bars out of sight, sees the
// flag at the end and leaves the main panel alone.
void MainMenuManager::SkipLevelAnimation() {
    playerSkippedNewLevelAnimation = true;
    OpenMainPanel();
}

// The phrase gets a leading space because it is joined straight onto the number of boxes. The
// fallback serves both a missing Localization component and an empty phrase.
std::string MainMenuManager::MisteryBoxRewardLabel() const {
    if (const auto* words = GetComponent<Localization>()) {
        const std::string phrase = words->LocalizeString(MisteryBoxRewardLine);
        if (!phrase.empty()) return " " + phrase;
    }
    return kMisteryBoxRewardFallback;
}

// ---- panels ----

void MainMenuManager::ShowPanel(GameObject* panel, MenuCameraPositions::States state, bool keepDriverSelection) {
    // Closes the other panels before opening the wanted one. With a null `panel` the others still
    // close and the camera still moves.
    for (const Ref<GameObject>* p :
         {&MainPanel, &LevelSelectionPanel, &DriverSelectionPanel, &CarSelectionPanel, &CarCustomizationPanel,
          &CreditsPanel, &MisteryBoxPanel, &ReviewPanel, &LeaderboardPanel, &IncreasedLevelAnimationPanel}) {
        GameObject* g = p->Get();
        // Comparing the address of the member picks out the driver panel itself.
        // keepDriverSelection only spares it from being closed: it stays open if it was open and
        // is not opened here.
        if (!g || g == panel || (keepDriverSelection && p == &DriverSelectionPanel)) continue;
        g->SetActive(false);
    }
    if (panel) panel->SetActive(true);
    shownPanel_ = panel;
    if (MenuCameraPositions* poses = CameraPositions.Get()) poses->SetState(state);
    // The coin labels are rewritten with each panel change, so they catch up with payments made
    // since the last one.
    UpdatePlayerCoins();
}

void MainMenuManager::OpenMainPanel() {
    if (ParticleSystem* fx = misteryBoxEffect.Get()) fx->Stop();
    ShowPanel(MainPanel.Get(), MenuCameraPositions::MainMenu);
}
void MainMenuManager::OpenLevelSelection() {
    ShowPanel(LevelSelectionPanel.Get(), MenuCameraPositions::LevelSelection);
}
void MainMenuManager::OpenDriverSelection() {
    ShowPanel(DriverSelectionPanel.Get(), MenuCameraPositions::DriverSelection);
}
void MainMenuManager::OpenCarSelection() { ShowPanel(CarSelectionPanel.Get(), MenuCameraPositions::CarSelection); }
void MainMenuManager::OpenCredits() { ShowPanel(CreditsPanel.Get(), MenuCameraPositions::Credits); }
void MainMenuManager::OpenCarCustomization() {
    ShowPanel(CarCustomizationPanel.Get(), MenuCameraPositions::Customization);
}

void MainMenuManager::OpenReviewPanel(int cause) {
    // A cause without a sub-panel shows the review panel with none of them.
    for (size_t i = 0; i < reviewPanels.size(); ++i) SetShown(reviewPanels[i], static_cast<int>(i) == cause);
    // The last argument leaves the driver selection as it is behind the review panel.
    ShowPanel(ReviewPanel.Get(), MenuCameraPositions::Review, true);
}

void MainMenuManager::OpenLeaderboard() {
    // A refusal only plays a sound; the current panel and the camera stay where they are.
    if (!InternetConnectionActive) {
        PlayMenuSound(kSoundRefused);
        return;
    }
    PlayMenuSound(kSoundGuardedPanel);
    ShowPanel(LeaderboardPanel.Get(), MenuCameraPositions::Leaderboard);
}

void MainMenuManager::OpenIncreasedLevelAnimationPanel() {
    if (ParticleSystem* fx = misteryBoxEffect.Get()) fx->Stop();
    ShowPanel(IncreasedLevelAnimationPanel.Get(), MenuCameraPositions::MainMenu);
}

// Unlike ShowPanel it opens nothing and leaves the camera alone; shownPanel() then gives an empty
// name.
void MainMenuManager::CloseAllUI() {
    for (Ref<GameObject>* p :
         {&MainPanel, &LevelSelectionPanel, &DriverSelectionPanel, &CarSelectionPanel, &CarCustomizationPanel,
          &CreditsPanel, &MisteryBoxPanel, &ReviewPanel, &LeaderboardPanel, &IncreasedLevelAnimationPanel})
        SetShown(*p, false);
    shownPanel_.Reset();
}

void MainMenuManager::EnableDisableMisteryBox(bool b) { SetShown(MisteryBoxContainer, b); }

std::string MainMenuManager::shownPanel() const {
    const GameObject* g = shownPanel_.Get();
    return g ? g->name() : std::string();
}

// ---- play and leave ----

void MainMenuManager::ConnectionChecked(bool online) {
    InternetConnectionActive = online;
    if (ISavedStore* s = store()) s->SetBool(Keys::kInternetConnectionActive, online);
    engine().log().Info(online ? "Internet connection available" : "No internet connection");
    // The flag and the saved key are set before this, so listeners already find the new state.
    OnInternetConnectionChecked.Invoke();
    UpdatePlayButtonIcon();
}

// Only 1 means multiplayer; any other number means single play. Offline the mode is forced to
// single play, and the refusal sound is heard only if something other than 0 was asked for.
void MainMenuManager::SetPlayMode(int i) {
    if (InternetConnectionActive) {
        playMultiplayer = i == 1;
        PlayMenuSound(kSoundChoice);
    } else {
        playMultiplayer = false;
        PlayMenuSound(i != 0 ? kSoundRefused : kSoundChoice);
    }
    SetShown(playModeButtonsHighlights[0], !playMultiplayer);
    SetShown(playModeButtonsHighlights[1], playMultiplayer);
    SetShown(multiplayerModeVisualElements, playMultiplayer);
}

void MainMenuManager::UpdatePlayButtonIcon() {
    if (Text* label = multiplayerButtonLable.Get())
        label->color = InternetConnectionActive ? Color::white : kUnavailableLabel;
    SetShown(multiplayerButtonWarningIcon, !InternetConnectionActive);
    // This chooses a mode as well as refreshing the button: a test that ends online selects
    // multiplayer, replacing a choice made while it was running, and SetPlayMode plays its sound.
    SetPlayMode(InternetConnectionActive ? 1 : 0);
}

void MainMenuManager::StartLobby() {
    // From here on the key no longer says whether the device is online but whether the coming
    // drive is played online.
    if (ISavedStore* s = store()) s->SetBool(Keys::kInternetConnectionActive, playMultiplayer);
    // `playMultiplayer` can be true only if SetPlayMode found the connection active, so an offline
    // player gets the single-player scene.
    StartNewLevel(playMultiplayer ? kLobbySceneIndex : kSinglePlayerSceneIndex);
}

void MainMenuManager::StartNewLevel(int i) {
    // Reads the balance afresh, so that the Set below does not write an outdated PlayerCoins back
    // to the wallet.
    UpdatePlayerCoins();
    // A new player's starting coins become a saved balance here, so the drive banks onto them.
    CoinWallet::Of(engine()).Set(PlayerCoins.Get());
    CloseAllUI();
    // Nothing of the menu may keep running into the fade that leaves it.
    StopAllRoutines();
    // Must follow StopAllRoutines, which would otherwise end this fade as well. A connection test
    // still waiting is stopped there too, so a late answer cannot overwrite the key that
    // StartLobby has just set.
    StartRoutine(MenuFade::FadeOut(engine(), Fade, i));
    SetShown(LoadingIcon, true);
}

void MainMenuManager::Quit() {
    // The applicationQuitting handler may save the scene again; it writes to the same key, so the
    // repeat does no harm.
    SaveLastScene();
    engine().Quit();
}

void MainMenuManager::SaveLastScene() {
    if (ISavedStore* s = store()) s->SetString(Keys::kLastSceneOpened, engine().scenes().activeSceneName());
}

void MainMenuManager::OpenURLfromUI(const std::string& url) {
    // Link buttons only ever lead to web pages; any other kind of address is not handed on.
    if (!IsWebAddress(url)) {
        engine().log().Info("Link not opened: not a web address");
        return;
    }
    IDevice::Of(engine()).OpenUrl(url);
}

// Each entry is a lambda that reads its field when asked, so publishing once in Awake is enough
// and the values shown are current.
void MainMenuManager::Publish() {
    Inspector& in = engine().inspector();
    using LL = long long;
    in.Publish("menu.coins", this, [this] { return InspectValue(LL{PlayerCoins.Get()}); });
    in.Publish("menu.level", this, [this] { return InspectValue(LL{playerLevel.Get()}); });
    in.Publish("menu.levelFill", this, [this] { return InspectValue(double{levelFill}); });
    in.Publish("menu.boxes", this, [this] { return InspectValue(LL{PlayerMisteryBox.Get()}); });
    in.Publish("menu.playerName", this, [this] { return InspectValue(playerName); });
    in.Publish("menu.internet", this, [this] { return InspectValue(InternetConnectionActive); });
    in.Publish("menu.multiplayer", this, [this] { return InspectValue(playMultiplayer); });
    in.Publish("menu.panel", this, [this] { return InspectValue(shownPanel()); });
    in.Publish("menu.levelUpRunning", this, [this] { return InspectValue(levelUpRunning()); });
    in.Publish("menu.levelUpCoins", this, [this] { return InspectValue(LL{lastLevelUpCoins_}); });
    in.Publish("menu.lastSound", this, [this] { return InspectValue(LL{lastMenuSound_}); });
    PublishMisteryBox();
}

void MainMenuManager::PlayMenuSound(int i) {
    // Noted before the checks, so "menu.lastSound" tells which sound was asked for even when there
    // is no source or clip to play it.
    lastMenuSound_ = i;
    AudioSource* source = Source.Get();
    // The range is tested before Clips is indexed; an index outside the list or an empty slot is
    // passed over silently.
    if (!source || i < 0 || i >= static_cast<int>(Clips.size()) || !Clips[i]) return;
    source->PlayOneShot(Clips[i]);
}

}  // namespace smk
