/*
 * Opens an SDL window together with its OpenGL context and owns both until it is destroyed. Open
 * is the only way to get one: it does the fallible steps in order and undoes the earlier ones when
 * a later one fails. The remaining methods are thin calls on that window, with the full-screen and
 * vsync states remembered here.
 */
#include "desktop/SdlWindow.h"

#include <SDL.h>
#include "desktop/GlApi.h"

namespace smk {

namespace {
// OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL2) in the ES build.
constexpr int kGlMajor = 3;
constexpr int kGlMinor = gl_api::kGlEs ? 0 : 3;
constexpr int kGlProfile = gl_api::kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE;
constexpr int kDepthBits = 24;
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    // The context attributes must be set before the window is created, because SDL chooses the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        // The reason is read before the cleanup, whose SDL calls could replace it.
        error = std::string("SDL could not open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string(gl_api::kGlEs ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> out(new SdlWindow(w, ctx));
    out->fullScreen_ = o.fullScreen;
    // Swap interval applies to the current context, which SDL_GL_CreateContext has just made this
    // one.
    out->SetVSync(o.vsync);
    return out;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it draws to, and the video subsystem that Open started
    // goes last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Resolution SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

Resolution SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::SetFullScreen(bool on) {
    // A refused switch leaves the remembered state as it was.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
}

void SdlWindow::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

bool SdlWindow::SetVSync(bool on) {
    const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    vsync_ = ok ? on : false;
    return ok;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

int SdlWindow::displayIndex() const {
    const int d = SDL_GetWindowDisplayIndex(window_);
    // SDL reports an error as a negative index; the first display stands in for it.
    return d < 0 ? 0 : d;
}

}  // namespace smk
