#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, aware of high-DPI screens
// (the drawable can have more pixels than the window has points), windowed or full screen on the
// desktop's own mode.
#include <memory>
#include <string>

#include "engine/core/Device.h"

struct SDL_Window;

namespace smk {

struct WindowOptions {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullScreen = false;
    bool vsync = true;
    std::string title = "Smokeline";
};

class SdlWindow {
public:
    // Starts SDL's video and opens the window; null (with the reason) when there is no display
    // or no OpenGL 3.3.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // Pixels that are drawn (what the renderer and the UI use).
    Resolution drawableSize() const;
    // The window's size in the desktop's points (what mouse positions are given in).
    Resolution windowSize() const;
    // As last asked for (window managers apply it a moment later, off-screen drivers never).
    bool fullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);
    void SetSize(int width, int height);
    bool vsync() const { return vsync_; }
    // False when the driver refused.
    bool SetVSync(bool on);
    void Swap();
    // The display the window is on.
    int displayIndex() const;

private:
    SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool fullScreen_ = false;
};

}  // namespace smk
