// The runner's verbs that need only the engine core: scenes, time, inputs, published values.
#include <chrono>
#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/script/JsonText.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/ScriptValues.h"

namespace smk {

namespace {
constexpr int kMaxStepFrames = 10'000'000;

// "2s", "0.5s", "120f" or a bare number of frames.
bool ParseDuration(const std::string& text, double frameSeconds, int& frames, double& seconds) {
    if (text.empty()) return false;
    char unit = text.back();
    // The unit is cut off when there is one: "2s" leaves "2", while a bare "120" stays whole and
    // counts as frames.
    std::string number = (unit == 's' || unit == 'f') ? text.substr(0, text.size() - 1) : text;
    auto v = ParseNumber(number);
    if (!v || *v < 0) return false;
    if (unit == 's') {
        seconds = *v;
        // A negative frame count tells the caller that the length is in seconds; step and wait
        // both branch on it.
        frames = -1;
        return true;
    }
    // Frames must be whole and within the limit, so "1.5f" is refused and the cast to int fits.
    if (*v != static_cast<double>(static_cast<long long>(*v)) || *v > kMaxStepFrames) return false;
    frames = static_cast<int>(*v);
    seconds = frames * frameSeconds;
    return true;
}
}  // namespace

// A command returns an empty string on success, or else the reason it failed, which RunLine
// reports. The handlers read frameSeconds_ when they run, so fps changes the steps that come after
// it, not those before.
void ScriptRunner::AddCoreVerbs() {
    AddCommand("load", 1, [this](const Args& a) -> std::string {
        auto index = ParseNumber(a[0]);
        // An argument that reads as a number is taken as a scene index, so a scene with a numeric
        // name can't be reached by that name.
        bool ok = index ? engine_.scenes().LoadScene(static_cast<int>(*index)) : engine_.scenes().LoadScene(a[0]);
        if (!ok) return "no scene " + a[0];
        engine_.Frame(frameSeconds_);  // the load takes effect at the end of this frame
        return {};
    });
    AddCommand("fps", 1, [this](const Args& a) -> std::string {
        auto v = ParseNumber(a[0]);
        // Refusing zero keeps the division below finite; 50 gives frames of 0.02 seconds.
        if (!v || *v <= 0 || *v > 10000) return "frames per second must be a number in (0, 10000]";
        frameSeconds_ = 1.0 / *v;
        return {};
    });
    AddCommand("step", 1, [this](const Args& a) -> std::string {
        int frames = 0;
        double seconds = 0;
        if (!ParseDuration(a[0], frameSeconds_, frames, seconds)) return "expected a duration like 2s or 120f";
        if (frames >= 0) {
            engine_.Step(frames, frameSeconds_);
        } else {
            engine_.StepSeconds(seconds, frameSeconds_);
        }
        return {};
    });
    // Like step, but paced to the wall clock: for scripts that meet other processes (rooms).
    AddCommand("wait", 1, [this](const Args& a) -> std::string {
        int frames = 0;
        double seconds = 0;
        if (!ParseDuration(a[0], frameSeconds_, frames, seconds)) return "expected a duration like 2s or 120f";
        // Part of a frame rounds up: 0.51s at 50 frames per second is 25.5, so 26 frames run. The
        // small subtraction absorbs rounding error, so that a quotient a hair above 100 doesn't
        // become 101.
        if (frames < 0) frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9));
        const auto frame = std::chrono::duration<double>(frameSeconds_);
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
            engine_.Frame(frameSeconds_);
            // The deadline moves on by one frame from the last deadline, not from the current
            // time. After a slow frame the next sleeps are shorter or return at once, so the total
            // time doesn't drift.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
            std::this_thread::sleep_until(next);
        }
        return {};
    });
    AddCommand("timescale", 1, [this](const Args& a) -> std::string {
        auto v = ParseNumber(a[0]);
        if (!v || *v < 0) return "time scale must be a number >= 0";
        engine_.time().SetTimeScale(static_cast<float>(*v));
        return {};
    });
    AddCommand("input", 2, [this](const Args& a) -> std::string {
        auto v = ParseNumber(a[1]);
        if (!v) return "input value must be a number";
        engine_.input().SetAxis(a[0], static_cast<float>(*v));
        return {};
    });
    AddCommand("button", 2, [this](const Args& a) -> std::string {
        if (a[1] != "down" && a[1] != "up") return "button state is down or up";
        engine_.input().SetButton(a[0], a[1] == "down");
        return {};
    });
    AddCommand("log", 0, [this](const Args& a) -> std::string {
        std::string text;
        // Words are joined by single spaces, since the tokenizer has already dropped the original
        // spacing; quote the text to keep it.
        for (auto& s : a) text += (text.empty() ? "" : " ") + s;
        engine_.log().Info(text);
        return {};
    });
    AddCommand("dump", 0, [this](const Args&) -> std::string {
        nlohmann::json values = nlohmann::json::object();
        for (auto& name : engine_.inspector().Names())
            if (auto v = engine_.inspector().Read(name)) values[name] = ToJson(*v);
        // This line is extra output: RunLine still writes its own ok line after it.
        out_ << JsonText(nlohmann::json{{"verb", "dump"}, {"values", values}}) << '\n';
        return {};
    });
    AddCommand("quit", 0, [this](const Args&) -> std::string {
        // The quit is noticed by RunNextLine after this line has been reported, and the lines
        // after it don't run.
        engine_.Quit();
        return {};
    });
    AddQuery("get", 1, [this](const Args& a) -> Answer {
        auto v = engine_.inspector().Read(a[0]);
        if (!v) return Answer::Fail("nothing is published as " + a[0]);
        return Answer::Of(*v);
    });
    // An unknown name is a valid answer here, false, whereas active and position fail on it and
    // stop the script.
    AddQuery("exists", 1, [this](const Args& a) -> Answer {
        return Answer::Of(engine_.FindIncludingInactive(a[0]) != nullptr);
    });
    AddQuery("active", 1, [this](const Args& a) -> Answer {
        // The search includes inactive objects, because otherwise a switched-off object would be
        // reported as missing instead of answering false.
        GameObject* g = engine_.FindIncludingInactive(a[0]);
        if (!g) return Answer::Fail("no object named " + a[0]);
        return Answer::Of(g->activeInHierarchy());
    });
    AddQuery("position", 1, [this](const Args& a) -> Answer {
        GameObject* g = engine_.FindIncludingInactive(a[0]);
        if (!g) return Answer::Fail("no object named " + a[0]);
        return Answer::Of(g->transform().position());
    });
}

}  // namespace smk
