/*
 * Builds a strip on the canvas and fills it with the save store's notices. Update first runs down
 * the time of the message on show, then asks the store for new notices, adds its own when progress
 * of this scene is not being saved, and passes the lines to Show, which starts the timer.
 */
#include "hud/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"

namespace smk {

namespace {
constexpr float kStripHeight = 96.0f;
constexpr float kStripWidth = 1400.0f;
constexpr int kFontSize = 30;
constexpr Color kStripColor{0.42f, 0.07f, 0.05f, 0.94f};
constexpr const char* kNotSavingFallback = "Progress is not being saved: the save folder cannot be written";
constexpr const char* kTamperedFallback = "The save was changed outside the game";
}  // namespace

// The component sits on the host, not on the strip, so hiding the strip does not stop Update.
// Localization has to be on the same host because Phrase looks for it there.
SaveNotice* SaveNotice::Build(Engine& engine, GameObject* canvas, float top) {
    GameObject* host = engine.CreateObject("SaveNotice", canvas);
    host->AddComponent<RectTransform>();
    RectTransform::Of(*host).Stretch();
    host->AddComponent<Localization>();
    auto* notice = host->AddComponent<SaveNotice>();
    GameObject* strip = engine.CreateObject("SaveNoticeStrip", host);
    RectTransform::Of(*strip).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, top}, {kStripWidth, kStripHeight});
    strip->AddComponent<Image>()->color = kStripColor;
    GameObject* label = engine.CreateObject("SaveNoticeText", strip);
    RectTransform::Of(*label).Stretch({20.0f, 0.0f}, {-20.0f, 0.0f});
    auto* text = label->AddComponent<Text>();
    text->fontSize = kFontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white;
    notice->Strip = strip;
    notice->Label = text;
    strip->SetActive(false);
    return notice;
}

void SaveNotice::Awake() {
    engine().inspector().Publish("save.notice", this, [this] { return InspectValue(shown_); });
}

void SaveNotice::Start() {
    // The baseline for this scene: with 3 unsaved writes at the start, only a count of 4 or more
    // is reported as new.
    if (const ISavedStore* store = engine().services().Get<ISavedStore>()) unsavedAtStart_ = store->UnsavedWrites();
}

void SaveNotice::Update() {
    if (hideIn_ > 0.0f) {
        // Unscaled time lets the notice run out even while the game's time is slowed or stopped.
        hideIn_ -= engine().time().unscaledDeltaTime();
        if (hideIn_ <= 0.0f) Show({});
    }
    ISavedStore* store = engine().services().Get<ISavedStore>();
    if (store == nullptr) return;
    ISavedStore::Notices notices = store->TakeNotices();
    // Progress made in this scene that could not be saved is told once here, even when the run's first
    // notice was shown in an earlier scene.
    if (!toldNotSaving_ && store->SavingHeld() && store->UnsavedWrites() > unsavedAtStart_) notices.notSaving = true;
    if (!notices.Any()) return;
    // Set by the store's own notice as well, so this scene does not add a second one.
    toldNotSaving_ = toldNotSaving_ || notices.notSaving;
    std::vector<std::string> lines;
    if (notices.notSaving) lines.push_back(Phrase(MenuPhrases::ProgressNotSaved, kNotSavingFallback));
    if (notices.tampered > 0) lines.push_back(Phrase(MenuPhrases::SaveChangedOutside, kTamperedFallback));
    // A new message replaces the one on show and restarts its time.
    Show(lines);
}

std::string SaveNotice::Phrase(int line, const char* fallback) const {
    const auto* words = GetComponent<Localization>();
    std::string phrase = words != nullptr ? words->LocalizeString(line) : std::string();
    return phrase.empty() ? std::string(fallback) : phrase;
}

void SaveNotice::Show(const std::vector<std::string>& lines) {
    shown_.clear();
    for (const std::string& line : lines) shown_ += (shown_.empty() ? "" : "\n") + line;
    // An empty list clears the text, stops the timer and hides the strip, which is how Update ends
    // a notice.
    hideIn_ = shown_.empty() ? 0.0f : kShowSeconds;
    if (Text* text = Label.Get()) text->text = shown_;
    if (GameObject* strip = Strip.Get()) strip->SetActive(!shown_.empty());
}

}  // namespace smk
