/*
 * Each frame the HUD picks the first event that is not idle, turns its phase into banner, status,
 * warning and result strings, and hands them all to Show, which writes the texts and hides the
 * panels whose string is empty. The words and race names are loaded once, on the first Update, and
 * kept by index. Nothing here changes the race; it is only read.
 */
#include "hud/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"
#include "stunts/EventManager.h"

namespace smk {

namespace {
// A row's place in the table is its Word value, so a new word has to be added at the same place in
// both the enum and the table, before kWords.
struct Phrase {
    int line;
    const char* fallback;
};
// In the order of RaceHud's words.
constexpr Phrase kPhrases[] = {
    {MenuPhrases::RaceGo, "GO!"},
    {MenuPhrases::RacePosition, "Position"},
    {MenuPhrases::RaceLap, "Lap"},
    {MenuPhrases::RaceFinished, "Finished"},
    {MenuPhrases::RaceResults, "Results"},
    {MenuPhrases::RaceBackToCourse, "Back to the course"},
    {MenuPhrases::RaceLeft, "You left the race"},
    {MenuPhrases::RaceYou, "You"},
    {MenuPhrases::RaceDidNotFinish, "Did not finish"},
    {MenuPhrases::RaceGetReady, "Get ready"},
};

std::string Fraction(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }
}  // namespace

// Rounding to whole tenths comes first so that the carry reaches the minutes: 59.96 s becomes 600
// tenths and reads "1:00.0", not "0:60.0". Negative times read as "0:00.0".
std::string RaceHud::FormatTime(double seconds) {
    const long long tenths = std::llround(std::max(0.0, seconds) * 10.0);
    char out[32];
    std::snprintf(out, sizeof out, "%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return out;
}

void RaceHud::Awake() {
    Inspector& inspector = engine().inspector();
    inspector.Publish("race.banner", this, [this] { return InspectValue(banner_); });
    inspector.Publish("race.status", this, [this] { return InspectValue(status_); });
    inspector.Publish("race.warning", this, [this] { return InspectValue(warning_); });
    inspector.Publish("race.results", this, [this] { return InspectValue(results_); });
}

void RaceHud::LoadWords() {
    // The phrases are read once: a lookup reads the whole text file.
    const auto* localization = GetComponent<Localization>();
    for (int i = 0; i < kWords; ++i) {
        // A missing Localization component and an empty phrase both end in the English fallback.
        std::string phrase = localization ? localization->LocalizeString(kPhrases[i].line) : std::string();
        words_[static_cast<size_t>(i)] = phrase.empty() ? kPhrases[i].fallback : phrase;
    }
    names_.clear();
    // An unset event or one without a phrase still adds an empty name, because Banner finds the
    // name by the event's index in Events.
    for (const Ref<EventManager>& race : Events) {
        const int line = race ? race->NamePhrase : -1;
        names_.push_back(localization && line >= 0 ? localization->LocalizeString(line) : std::string());
    }
    loaded_ = true;
}

// If several events are under way, the earliest in Events wins.
const EventManager* RaceHud::Running() const {
    for (const Ref<EventManager>& race : Events)
        if (race && race->phase() != EventManager::Phase::Idle) return race.Get();
    return nullptr;
}

void RaceHud::Update() {
    if (!loaded_) LoadWords();
    const EventManager* race = Running();
    if (!race) {
        // Empty strings for everything hide all the panels once no race is running.
        Show({}, {}, {}, {}, {});
        return;
    }
    const bool racing = race->phase() == EventManager::Phase::Racing;
    const bool over = race->phase() == EventManager::Phase::Results;
    std::string warning;
    // A negative value means no off-course count is running. The seconds are rounded up, so 2.1
    // left reads as 3 and the number reaches 0 only when the time is used up.
    if (racing && race->offCourseLeft() >= 0.0) {
        warning = words_[BackToCourse] + "  " + std::to_string(static_cast<int>(std::ceil(race->offCourseLeft())));
    }
    std::string title;
    if (over) title = race->abandoned() ? words_[Left] : words_[Results];
    // The results board replaces the banner, and the status line belongs to the racing phase
    // alone.
    Show(over ? std::string() : Banner(*race), racing ? Status(*race) : std::string(), warning,
         over ? ResultColumns(*race) : std::pair<std::string, std::string>(), title);
}

std::string RaceHud::Banner(const EventManager& race) const {
    switch (race.phase()) {
        case EventManager::Phase::Grid: {
            std::string name;
            // The second bound covers events added after the names were loaded; they show "Get
            // ready" without a name.
            for (size_t i = 0; i < Events.size() && i < names_.size(); ++i)
                if (Events[i].Get() == &race) name = names_[i];
            return name.empty() ? words_[GetReady] : name + "\n" + words_[GetReady];
        }
        case EventManager::Phase::Held:
            // Rounded up, 2.4 s left shows 3; the lower limit of 1 keeps a "0" from appearing in
            // the last frame before the release.
            return std::to_string(std::max(1, static_cast<int>(std::ceil(race.countdownLeft()))));
        case EventManager::Phase::Racing: {
            const EventManager::Entrant* player = race.player();
            // The finish time stays negative until the player has finished, so the place replaces
            // "GO!" or the empty banner from then on.
            if (player && player->finishTime >= 0.0) {
                return words_[Finished] + "\n" + words_[Position] + " " +
                       Fraction(race.playerPosition(), race.entrantCount());
            }
            return race.raceTime() < kGoSeconds ? words_[Go] : std::string();
        }
        default: return {};
    }
}

std::string RaceHud::Status(const EventManager& race) const {
    const EventManager::Entrant* player = race.player();
    if (!player) return {};
    // An open course is driven once from end to end and counts as a single lap.
    const int laps = race.course().closed() ? race.course().laps() : 1;
    // The lap being driven is one more than the laps done, capped for the finish: after 3 of 3
    // laps it stays 3/3 instead of 4/3. The clock likewise stops at the player's finish time.
    const int lap = std::min(laps, player->progress.lapsDone() + 1);
    return words_[Position] + " " + Fraction(race.playerPosition(), race.entrantCount()) + "    " + words_[Lap] + " " +
           Fraction(lap, laps) + "    " + FormatTime(player->finishTime >= 0.0 ? player->finishTime : race.raceTime());
}

// Both strings get one line per result in the same order, which Show relies on when it joins them;
// the place is simply the position in the race's results. A negative time means the car did not
// finish.
std::pair<std::string, std::string> RaceHud::ResultColumns(const EventManager& race) const {
    std::string names, times;
    int place = 0;
    for (const EventManager::Result& r : race.results()) {
        ++place;
        const std::string who = r.player ? words_[You] + " (" + r.carName + ")" : r.carName;
        const std::string time = r.time >= 0.0 ? FormatTime(r.time) : words_[DidNotFinish];
        names += (names.empty() ? "" : "\n") + std::to_string(place) + ".  " + who;
        times += (times.empty() ? "" : "\n") + time;
    }
    return {names, times};
}

void RaceHud::Show(const std::string& banner, const std::string& status, const std::string& warning,
                   const std::pair<std::string, std::string>& results, const std::string& title) {
    banner_ = banner;
    status_ = status;
    warning_ = warning;
    // One line per car for the runner: "1.  Falcon   1:20.5".
    results_.clear();
    // Walks both columns line by line. A missing newline is cut to the string's length, so the
    // last line ends there and the next start lies beyond it, ending the loop. The check on b
    // matters because substr throws when it starts past the end.
    size_t a = 0, b = 0;
    while (a < results.first.size()) {
        const size_t ea = std::min(results.first.find('\n', a), results.first.size());
        const size_t eb = std::min(results.second.find('\n', b), results.second.size());
        results_ += (results_.empty() ? "" : "\n") + results.first.substr(a, ea - a) + "   " +
                    (b < results.second.size() ? results.second.substr(b, eb - b) : std::string());
        a = ea + 1;
        b = eb + 1;
    }
    if (Text* t = BannerText.Get()) t->text = banner;
    if (Text* t = BannerShadow.Get()) t->text = banner;
    // Visibility follows the text, so an empty string is the way to hide a panel.
    if (GameObject* g = BannerUI.Get()) g->SetActive(!banner.empty());
    if (Text* t = StatusText.Get()) t->text = status;
    if (GameObject* g = StatusUI.Get()) g->SetActive(!status.empty());
    if (Text* t = WarningText.Get()) t->text = warning;
    if (GameObject* g = WarningUI.Get()) g->SetActive(!warning.empty());
    if (Text* t = ResultsText.Get()) t->text = results.first;
    if (Text* t = ResultsTimes.Get()) t->text = results.second;
    if (Text* t = ResultsTitle.Get()) t->text = title;
    if (GameObject* g = ResultsUI.Get()) g->SetActive(!results.first.empty());
}

}  // namespace smk
