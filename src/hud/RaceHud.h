#pragma once
// The race's messages on the driving HUD, in the player's language: the race's name while the grid
// forms, the count-down's 3, 2, 1 and "GO!", the player's position, lap and race time while racing,
// a warning with the seconds left when the player has left the course, "Finished" with the place,
// and the results (each car's place, name and time) until the race is cleaned up. It shows the race
// of its events that is running, if any.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class EventManager;
class GameObject;
class Text;

class RaceHud : public Component {
public:
    static constexpr double kGoSeconds = 1.2;  // "GO!" stands this long after the release

    std::vector<Ref<EventManager>> Events;
    Ref<GameObject> BannerUI;
    Ref<Text> BannerText;     // the big centre line: name, count-down, GO, finished
    Ref<Text> BannerShadow;   // the same words in shadow behind it
    Ref<Text> StatusText;     // position, lap and time
    Ref<GameObject> StatusUI;
    Ref<Text> WarningText;    // back to the course
    Ref<GameObject> WarningUI;
    Ref<GameObject> ResultsUI;
    Ref<Text> ResultsTitle;
    Ref<Text> ResultsText;    // each car's place and name
    Ref<Text> ResultsTimes;   // beside it, its time

    // What is shown now (empty while hidden), for the runner and the tests.
    const std::string& banner() const { return banner_; }
    const std::string& status() const { return status_; }
    const std::string& warning() const { return warning_; }
    const std::string& resultsShown() const { return results_; }

    // "1:05.3": minutes, seconds and tenths of a race time.
    static std::string FormatTime(double seconds);

    void Awake() override;
    void Update() override;

private:
    enum Word { Go, Position, Lap, Finished, Results, BackToCourse, Left, You, DidNotFinish, GetReady, kWords };
    const EventManager* Running() const;
    void LoadWords();
    std::string Banner(const EventManager& race) const;
    std::string Status(const EventManager& race) const;
    // The board's two columns: place and name, time.
    std::pair<std::string, std::string> ResultColumns(const EventManager& race) const;
    void Show(const std::string& banner, const std::string& status, const std::string& warning,
              const std::pair<std::string, std::string>& results, const std::string& title);

    std::array<std::string, kWords> words_;
    std::vector<std::string> names_;  // per event, its race's name
    bool loaded_ = false;
    std::string banner_, status_, warning_, results_;
};

}  // namespace smk
