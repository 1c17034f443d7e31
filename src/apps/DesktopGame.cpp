#include "apps/DesktopGame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "desktop/AudioOutput.h"
#include "desktop/DesktopPresenter.h"
#include "desktop/FrameLimiter.h"
#include "desktop/FrameStats.h"
#include "desktop/GlRenderer.h"
#include "desktop/SdlDevice.h"
#include "desktop/SdlEventPump.h"
#include "desktop/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "apps/GameSetup.h"
#include "engine/script/JsonText.h"
#include "engine/script/ScriptRunner.h"

namespace smk {

namespace {
// Runs of a fixed number of frames (checks, screenshots, measured runs) step the same time each
// frame, so two runs draw the same pictures.
constexpr double kFixedFrameSeconds = 1.0 / 60.0;
// Build indices searched for the scene the game opens on.
constexpr int kMaxBuildIndex = 64;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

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

struct Session {
    Engine& engine;
    SdlWindow& window;
    GlRenderer& renderer;
    SdlDevice& device;
    SdlEventPump& pump;
    DesktopPresenter& presenter;
};

bool SavePicture(const std::shared_ptr<Texture>& picture, const std::string& path, Log& log) {
    if (picture && picture->SavePng(path)) {
        log.Info("Saved the screen to " + path);
        return true;
    }
    log.Error("Could not save the screen to " + path);
    return false;
}

// The player's loop: events, controls, a frame, the frame limiter; or N fixed frames.
int Play(Session& s, const CommandLine& cl, std::ostream& out) {
    FrameLimiter limiter;
    std::vector<double> frameMs;
    const bool counted = cl.frames.has_value();
    int drawCalls = 0;
    limiter.EndFrame(0);
    for (int frame = 0; !counted || frame < *cl.frames; ++frame) {
        if (!s.pump.Poll(true) || s.engine.quitRequested()) break;
        s.pump.ApplyControls();
        if (s.pump.TakePhysicsDebugToggle()) s.renderer.settings().physicsDebug = !s.renderer.settings().physicsDebug;
        s.presenter.SyncScreenSize();
        if (counted && frame + 1 == *cl.frames && !cl.screenshot.empty()) s.presenter.RequestCapture();
        const auto began = FrameLimiter::Clock::now();
        s.engine.Frame(counted ? kFixedFrameSeconds : std::max(0.0, limiter.EndFrame(s.device.targetFrameRate())));
        frameMs.push_back(std::chrono::duration<double, std::milli>(FrameLimiter::Clock::now() - began).count());
        drawCalls = s.renderer.stats().drawCalls;
    }
    int code = 0;
    if (!cl.screenshot.empty() && !SavePicture(s.presenter.TakeCapture(), cl.screenshot, s.engine.log())) code = 1;
    if (counted) {
        const Resolution px = s.window.drawableSize();
        out << "{\"ok\":true,\"frames\":" << frameMs.size() << ",\"width\":" << px.width << ",\"height\":" << px.height
            << ",\"median_frame_ms\":" << Median(frameMs) << ",\"draw_calls\":" << drawCalls
            << ",\"resident_mb\":" << ResidentMegabytes() << ",\"peak_resident_mb\":" << PeakResidentMegabytes()
            << ",\"quality\":\"" << render_quality::NameOf(s.renderer.settings().quality) << "\"}\n";
    }
    return code;
}

// The measured runs' verbs: pick a quality level, start counting frames afresh.
void AddRenderVerbs(ScriptRunner& runner, Session& s) {
    runner.AddCommand("render-quality", 1, [&s](const ScriptRunner::Args& a) -> std::string {
        const auto level = render_quality::Parse(a[0]);
        if (!level) return "no quality level '" + a[0] + "' (low, medium, high)";
        s.renderer.SetQuality(*level);
        return "";
    });
    runner.AddCommand("render-stats-reset", 0, [&s](const ScriptRunner::Args&) -> std::string {
        s.presenter.ResetFrameStats();
        return "";
    });
    runner.AddCommand("render-pass-timing", 1, [&s](const ScriptRunner::Args& a) -> std::string {
        if (a[0] != "on" && a[0] != "off") return "render-pass-timing takes on or off";
        s.renderer.settings().timePasses = a[0] == "on";
        return "";
    });
}

// A script with the window open: every frame it steps is drawn; the last one can be saved.
int RunScript(Session& s, const CommandLine& cl, std::ostream& out) {
    s.presenter.SetScripted(true);
    ScriptRunner runner(s.engine, out);
    AddGameVerbs(runner, s.engine);
    AddRenderVerbs(runner, s);
    const int code = runner.RunFile(cl.script);
    if (!cl.screenshot.empty() && !s.presenter.closed()) {
        s.presenter.RequestCapture();
        s.presenter.FrameEnd(s.engine);
        if (!SavePicture(s.presenter.TakeCapture(), cl.screenshot, s.engine.log()) && code == 0) return 1;
    }
    return code;
}

int RunInWindow(Engine& engine, SdlWindow& window, const CommandLine& cl, std::ostream& out) {
    GlRenderer renderer(engine.log());
    if (!cl.quality.empty()) {
        const auto level = render_quality::Parse(cl.quality);
        if (!level) {
            const std::string why = "no quality level '" + cl.quality + "'";
            out << JsonText(nlohmann::json{{"ok", false}, {"error", why}}) << "\n";
            return 2;
        }
        renderer.SetQuality(*level);
    }
    auto device = std::make_shared<SdlDevice>(window, renderer.settings());
    engine.services().Set<IDevice>(device);
    InstallAudioOutput(engine);
    SdlEventPump pump(engine, window);
    DesktopPresenter presenter(engine, window, renderer, pump);
    Session s{engine, window, renderer, *device, pump, presenter};
    int code = 2;
    if (!cl.script.empty()) {
        code = RunScript(s, cl, out);
    } else if (LoadFirstScene(engine, cl.scene)) {
        code = Play(s, cl, out);
    } else {
        out << "{\"ok\":false,\"error\":\"no scene to start at\"}\n";
    }
    // The device speaks for this window and renderer, which end here.
    engine.services().Remove<IDevice>();
    return code;
}
}  // namespace

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

std::optional<int> RunDesktop(const CommandLine& cl, std::ostream& out) {
    if (!HasDisplay()) return std::nullopt;
    WindowOptions options;
    if (cl.width > 0) options.width = cl.width;
    if (cl.height > 0) options.height = cl.height;
    options.fullScreen = cl.fullScreen;
    // Counted runs measure and capture: they are not held back to the screen's refresh.
    options.vsync = !cl.frames.has_value();
    std::string error;
    auto window = SdlWindow::Open(options, error);
    if (!window) {
        std::cerr << "[info] " << error << "\n";
        return std::nullopt;
    }
    EngineOptions engineOptions;
    engineOptions.seed = cl.seed.value_or(0);
    Engine engine(engineOptions);
    if (std::string why = SetUpGame(engine, cl); !why.empty()) {
        std::cerr << "smokeline: cannot start: " << why << "\n";
        return 1;
    }
    try {
        const int code = RunInWindow(engine, *window, cl, out);
        engine.Quit();
        return code;
    } catch (const std::exception& e) {
        // The renderer's own shaders failing to build: nothing can be drawn on this machine.
        std::cerr << "[error] " << e.what() << "\n";
        return 1;
    }
}

}  // namespace smk
