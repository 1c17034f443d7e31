#pragma once
// The game in a window, as one object the main loop steps: SDL2, the OpenGL renderer, OpenAL sound
// and the player's controls around the engine. Each Step is one frame of play, or one line of the
// command line's script (its steps drawn as they run), so a browser can call it once per
// animation frame and a desktop loop calls it until it returns false.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "apps/CommandLine.h"
#include "apps/SaveFolderSync.h"
#include "desktop/FrameLimiter.h"

namespace smk {

class Engine;
class SdlWindow;
class GlRenderer;
class SdlDevice;
class SdlEventPump;
class DesktopPresenter;
class ScriptRunner;

class WindowedGame {
public:
    WindowedGame(const CommandLine& cl, std::ostream& out);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Sets up the game in the open window: false, with exitCode() set, when it cannot start.
    bool Open(std::unique_ptr<SdlWindow> window);
    // One frame of play or one script line; false once the run has ended.
    bool Step();
    // Ends the run: the screenshot, the counted run's figures; returns the exit code.
    int Finish();
    int exitCode() const { return code_; }

private:
    bool StepPlay();
    bool StepScript();
    void AddRenderVerbs();

    const CommandLine cl_;
    std::ostream& out_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::shared_ptr<SdlDevice> device_;
    std::unique_ptr<SdlEventPump> pump_;
    std::unique_ptr<DesktopPresenter> presenter_;
    std::unique_ptr<ScriptRunner> runner_;
    FrameLimiter limiter_;
    SaveFolderSync saves_;
    std::vector<double> frameMs_;
    int frame_ = 0;
    int drawCalls_ = 0;
    int code_ = 0;
    bool finished_ = false;
};

}  // namespace smk
