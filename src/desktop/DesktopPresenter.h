#pragma once
// Puts every engine frame on the screen: hooked into the engine as a system, it draws the frame
// after LateUpdate (before end-of-frame routines, so a screenshot routine finds the picture
// drawn) and swaps the window. A frame stepped by a script is drawn the same way, and then the
// window's own events are handled too so it stays responsive while the script runs.
#include <chrono>
#include <memory>

#include "desktop/FrameStats.h"
#include "desktop/GlRenderer.h"
#include "desktop/SdlEventPump.h"
#include "desktop/SdlWindow.h"
#include "engine/core/Engine.h"

namespace smk {

class DesktopPresenter : public ISystem {
public:
    DesktopPresenter(Engine& engine, SdlWindow& window, GlRenderer& renderer, SdlEventPump& pump);
    ~DesktopPresenter() override;
    DesktopPresenter(const DesktopPresenter&) = delete;
    DesktopPresenter& operator=(const DesktopPresenter&) = delete;

    // Tells the cameras and the UI how big the window's drawable is (before each frame).
    void SyncScreenSize();
    void FrameEnd(Engine& engine) override;

    static constexpr const char* kPublished[] = {"render.frames",         "render.frameMedianMs", "render.frameP95Ms",
                                                 "render.drawCalls",      "render.residentMb",    "render.peakResidentMb",
                                                 "render.quality",        "render.device",        "render.passMs",
                                                 "render.residentGrowthMb", "render.cpuMsPerFrame"};

    // While scripted, window events are handled after each drawn frame and player controls are ignored.
    void SetScripted(bool on) { scripted_ = on; }
    // While held, frames are stepped but not drawn: a browser shows only the last frame drawn
    // before the page gets control back, so a script's long step draws once, at its end.
    void SetHeld(bool held) { held_ = held; }
    // True once the player closed the window during a scripted run.
    bool closed() const { return closed_; }
    // Keeps a copy of the next frame's picture.
    void RequestCapture() { captureRequested_ = true; }
    std::shared_ptr<Texture> TakeCapture() { return std::move(capture_); }
    int framesPresented() const { return frames_; }
    // Frame times and draw calls since the last reset (published as render.* for scripts).
    FrameStats& frameStats() { return stats_; }
    // Starts counting afresh: frame figures, and the resident memory growth from now.
    void ResetFrameStats();

private:
    void Publish();

    Engine& engine_;
    SdlWindow& window_;
    GlRenderer& renderer_;
    SdlEventPump& pump_;
    bool scripted_ = false;
    bool held_ = false;
    bool closed_ = false;
    bool captureRequested_ = false;
    std::shared_ptr<Texture> capture_;
    int frames_ = 0;
    FrameStats stats_;
    double residentAtReset_ = 0.0;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace smk
