#pragma once
// Off-screen pictures the renderer draws into: a colour texture with a depth buffer (the scene at
// its render scale, a camera's target texture), a depth-only texture (the sun's shadow map) and a
// cube map with a shared depth buffer (a reflection probe's capture).
#include "desktop/GlApi.h"

namespace smk {

class RenderTarget {
public:
    enum class Kind { ColorDepth, DepthOnly, Cube };

    explicit RenderTarget(Kind kind) : kind_(kind) {}
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the attachments when the size differs; cube targets use the width only.
    void Ensure(int width, int height);
    // Binds for drawing with the viewport over the whole target; for cubes, onto one face.
    void Bind(int cubeFace = 0) const;
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return color_; }
    // ColorDepth targets: the depth as a texture, and a framebuffer with the colour alone, so
    // soft particles can read the scene's depth while they draw onto its colour.
    GLuint depthTexture() const { return kind_ == Kind::ColorDepth ? depth_ : 0; }
    GLuint colorOnlyFramebuffer() const { return colorOnlyFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    Kind kind_;
    GLuint fbo_ = 0;
    GLuint colorOnlyFbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace smk
