/*
 * Plays one session of the game in an already open window and turns its outcome into an exit code.
 * Open builds the engine, renderer, device, event pump and presenter, then either begins a script
 * or loads a first scene. From then on each Step runs one script line or one played frame, the
 * choice resting on whether a script runner exists. Finish saves the screenshot and prints a
 * counted run's figures, after which Step does nothing more.
 */
#include "apps/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "apps/GameSetup.h"
#include "apps/MainLoop.h"
#include "desktop/AudioOutput.h"
#include "desktop/DesktopPresenter.h"
#include "desktop/FontAtlas.h"
#include "desktop/FrameStats.h"
#include "desktop/GlRenderer.h"
#include "desktop/SdlDevice.h"
#include "desktop/SdlEventPump.h"
#include "desktop/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/script/JsonText.h"
#include "engine/script/ScriptRunner.h"

namespace smk {

namespace {
// Runs of a fixed number of frames (checks, screenshots, measured runs) step the same time each
// frame, so two runs draw the same pictures.
constexpr double kFixedFrameSeconds = 1.0 / 60.0;
// Build indices searched for the scene the game opens on.
constexpr int kMaxBuildIndex = 64;

// The list is taken by value because sorting would otherwise reorder the caller's frame times. An
// even count averages the middle two: 16, 30, 17, 18 sorts to 16, 17, 18, 30 and gives 17.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

// The text counts as a build index only when strtol reads it to its end: "3" loads index 3, while
// "3b" is looked up as a scene name.
bool LoadFirstScene(Engine& engine, const std::string& scene) {
    if (!scene.empty()) {
        char* end = nullptr;
        const long index = std::strtol(scene.c_str(), &end, 10);
        return *end == '\0' ? engine.scenes().LoadScene(static_cast<int>(index)) : engine.scenes().LoadScene(scene);
    }
    for (int i = 0; i < kMaxBuildIndex; ++i)
        if (engine.scenes().FindByIndex(i)) return engine.scenes().LoadScene(i);
    return false;
}

bool SavePicture(const std::shared_ptr<Texture>& picture, const std::string& path, Log& log) {
    if (picture && picture->SavePng(path)) {
        log.Info("Saved the screen to " + path);
        return true;
    }
    log.Error("Could not save the screen to " + path);
    return false;
}
}  // namespace

WindowedGame::WindowedGame(const CommandLine& cl, std::ostream& out) : cl_(cl), out_(out) {}

WindowedGame::~WindowedGame() {
    // The device speaks for this window and renderer, which end here.
    if (engine_) engine_->services().Remove<IDevice>();
    // Users go before the parts they were built from: the presenter before the pump and renderer,
    // the engine before the window. The order is spelled out because the members' declaration
    // order would destroy the window before the engine.
    runner_.reset();
    presenter_.reset();
    pump_.reset();
    device_.reset();
    renderer_.reset();
    if (engine_) engine_->Quit();
    engine_.reset();
    window_.reset();
}

// Can stop halfway, leaving later members null; Finish and the destructor check for that. Exit
// code 1 stands for a failed game set-up, 2 for an unknown quality level or no scene to open, and
// a script that cannot begin supplies its own.
bool WindowedGame::Open(std::unique_ptr<SdlWindow> window) {
    window_ = std::move(window);
    EngineOptions engineOptions;
    engineOptions.seed = cl_.seed.value_or(0);
    engine_ = std::make_unique<Engine>(engineOptions);
    if (std::string why = SetUpGame(*engine_, cl_); !why.empty()) {
        std::cerr << "smokeline: cannot start: " << why << "\n";
        code_ = 1;
        return false;
    }
    renderer_ = std::make_unique<GlRenderer>(engine_->log(), FontLibrary::FindFontFile(cl_.assets));
    if (!cl_.quality.empty()) {
        const auto level = render_quality::Parse(cl_.quality);
        if (!level) {
            const std::string why = "no quality level '" + cl_.quality + "'";
            out_ << JsonText(nlohmann::json{{"ok", false}, {"error", why}}) << "\n";
            code_ = 2;
            return false;
        }
        renderer_->SetQuality(*level);
    }
    device_ = std::make_shared<SdlDevice>(*window_, renderer_->settings());
    engine_->services().Set<IDevice>(device_);
    InstallAudioOutput(*engine_);
    pump_ = std::make_unique<SdlEventPump>(*engine_, *window_);
    presenter_ = std::make_unique<DesktopPresenter>(*engine_, *window_, *renderer_, *pump_);
    // A script run returns from inside this branch, so cl_.scene is not loaded for it. The verbs
    // are added before the file begins, ahead of the first line that could use them.
    if (!cl_.script.empty()) {
        presenter_->SetScripted(true);
        runner_ = std::make_unique<ScriptRunner>(*engine_, out_);
        AddGameVerbs(*runner_, *engine_);
        AddRenderVerbs();
        if (!runner_->BeginFile(cl_.script)) {
            code_ = runner_->exitCode();
            return false;
        }
        return true;
    }
    if (!LoadFirstScene(*engine_, cl_.scene)) {
        out_ << "{\"ok\":false,\"error\":\"no scene to start at\"}\n";
        code_ = 2;
        return false;
    }
    // Ends a frame before the first one, so the time StepPlay gets from its own first EndFrame
    // leaves out the loading above.
    limiter_.EndFrame(0);
    return true;
}

bool WindowedGame::Step() {
    if (finished_) return false;
    const bool more = runner_ ? StepScript() : StepPlay();
    saves_.AfterStep();
    return more;
}

// A frame of the player's loop: events, controls, the frame, the frame limiter.
bool WindowedGame::StepPlay() {
    const bool counted = cl_.frames.has_value();
    if (counted && frame_ >= *cl_.frames) return false;
    if (!pump_->Poll(true) || engine_->quitRequested()) return false;
    pump_->ApplyControls();
    if (pump_->TakePhysicsDebugToggle()) renderer_->settings().physicsDebug = !renderer_->settings().physicsDebug;
    presenter_->SyncScreenSize();
    // The capture is asked for ahead of the last counted frame, so that this frame is the one
    // kept: with 10 frames it happens when frame_ is 9. Finish collects the picture.
    if (counted && frame_ + 1 == *cl_.frames && !cl_.screenshot.empty()) presenter_->RequestCapture();
    // A browser paces the frames to its display itself; sleeping there would only stall the page.
    const int targetFps = MainLoopReturnsAtOnce() ? 0 : device_->targetFrameRate();
    // The clock starts before the limiter is called, so in uncounted play the limiter's wait is
    // part of the measured time. A counted run skips the limiter, and its median covers the
    // engine's frame alone.
    const auto began = FrameLimiter::Clock::now();
    engine_->Frame(counted ? kFixedFrameSeconds : std::max(0.0, limiter_.EndFrame(targetFps)));
    frameMs_.push_back(std::chrono::duration<double, std::milli>(FrameLimiter::Clock::now() - began).count());
    drawCalls_ = renderer_->stats().drawCalls;
    ++frame_;
    return true;
}

bool WindowedGame::StepScript() {
    // In a browser a line's frames are stepped undrawn and the frame it ends on is drawn once.
    const bool browser = MainLoopReturnsAtOnce();
    presenter_->SetHeld(browser);
    const bool more = runner_->RunNextLine();
    presenter_->SetHeld(false);
    if (browser && more && !engine_->quitRequested()) presenter_->FrameEnd(*engine_);
    code_ = runner_->exitCode();
    return more && !presenter_->closed();
}

int WindowedGame::Finish() {
    // A second call, or one after an Open that failed before the presenter existed, just hands
    // back the stored code.
    if (finished_ || !presenter_) return code_;
    finished_ = true;
    if (runner_) {
        if (!cl_.screenshot.empty() && !presenter_->closed()) {
            presenter_->RequestCapture();
            presenter_->FrameEnd(*engine_);
            // Saving is tried first and code_ tested after it, so the picture is written even for
            // a failed script, whose own code is kept.
            if (!SavePicture(presenter_->TakeCapture(), cl_.screenshot, engine_->log()) && code_ == 0) code_ = 1;
        }
        return code_;
    }
    if (!cl_.screenshot.empty() && !SavePicture(presenter_->TakeCapture(), cl_.screenshot, engine_->log())) code_ = 1;
    if (cl_.frames.has_value()) {
        const Resolution px = window_->drawableSize();
        out_ << "{\"ok\":true,\"frames\":" << frameMs_.size() << ",\"width\":" << px.width << ",\"height\":" << px.height
             << ",\"median_frame_ms\":" << Median(frameMs_) << ",\"draw_calls\":" << drawCalls_
             << ",\"resident_mb\":" << ResidentMegabytes() << ",\"peak_resident_mb\":" << PeakResidentMegabytes()
             << ",\"quality\":\"" << render_quality::NameOf(renderer_->settings().quality) << "\"}\n";
    }
    return code_;
}

// The measured runs' verbs: pick a quality level, start counting frames afresh.
void WindowedGame::AddRenderVerbs() {
    // A handler's returned text is its error, and an empty one means success. The number is how
    // many arguments the verb takes, so a[0] is there to read.
    runner_->AddCommand("render-quality", 1, [this](const ScriptRunner::Args& a) -> std::string {
        const auto level = render_quality::Parse(a[0]);
        if (!level) return "no quality level '" + a[0] + "' (low, medium, high)";
        renderer_->SetQuality(*level);
        return "";
    });
    runner_->AddCommand("render-stats-reset", 0, [this](const ScriptRunner::Args&) -> std::string {
        presenter_->ResetFrameStats();
        return "";
    });
    runner_->AddCommand("render-pass-timing", 1, [this](const ScriptRunner::Args& a) -> std::string {
        if (a[0] != "on" && a[0] != "off") return "render-pass-timing takes on or off";
        renderer_->settings().timePasses = a[0] == "on";
        return "";
    });
}

}  // namespace smk
