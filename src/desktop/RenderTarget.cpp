/*
 * Owns the GL objects behind an off-screen target and rebuilds them when its size changes. Ensure
 * must run before Bind, because until then no framebuffer exists and Bind would select the default
 * one. The kind decides the attachments: colour and depth textures, a lone depth texture, or six
 * colour faces sharing one depth renderbuffer. Rebuilding replaces the GL names, so texture and
 * framebuffer ids fetched earlier must be fetched again.
 */
#include "desktop/RenderTarget.h"

#include <algorithm>

namespace smk {

namespace {
// Depth textures are made empty; OpenGL ES accepts only unsigned integers as their texel type, and
// the desktop takes the same.
constexpr GLenum kDepthTexelType = GL_UNSIGNED_INT;

// Only level 0 is allocated, so the minifying filter must not ask for mipmaps.
void ColorParameters(GLenum target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

RenderTarget::~RenderTarget() { Release(); }

// Leaves every name at 0, so it can run twice and Ensure can tell that nothing exists.
void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorOnlyFbo_) glDeleteFramebuffers(1, &colorOnlyFbo_);
    if (color_) glDeleteTextures(1, &color_);
    // depth_ names a texture for ColorDepth but a renderbuffer for Cube, and each needs its own
    // delete call. DepthOnly leaves it 0, as its depth texture is held in color_.
    if (depth_ && kind_ == Kind::ColorDepth) glDeleteTextures(1, &depth_);
    else if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = colorOnlyFbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void RenderTarget::Ensure(int width, int height) {
    // Sizes below 1 become 1, and cube faces are square: a cube asked for 128 by 64 gets 128 by
    // 128.
    width = std::max(1, width);
    height = kind_ == Kind::Cube ? width : std::max(1, height);
    if (fbo_ && width == width_ && height == height_) return;
    Release();
    // Set after Release, which zeroes both.
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (kind_ == Kind::DepthOnly) {
        // A depth texture compared in the shader: sampling gives "lit" or "in shadow" directly.
        // (It is what the shaders sample, so it is this target's texture().)
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, kDepthTexelType, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, color_, 0);
        const GLenum none = GL_NONE;  // glDrawBuffer is not in OpenGL ES; glDrawBuffers is in both
        glDrawBuffers(1, &none);
        // There is no colour attachment, so colour reads are switched off along with colour
        // writes.
        glReadBuffer(GL_NONE);
    } else {
        const GLenum target = kind_ == Kind::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glGenTextures(1, &color_);
        glBindTexture(target, color_);
        if (kind_ == Kind::Cube) {
            for (int f = 0; f < 6; ++f)
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, width, width, 0,
                             GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        ColorParameters(target);
        if (kind_ == Kind::Cube) {
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        } else {
            glGenTextures(1, &depth_);
            glBindTexture(GL_TEXTURE_2D, depth_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, kDepthTexelType, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        }
        // Face +x is only a starting attachment; Bind swaps in the wanted face.
        const GLenum attach = kind_ == Kind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GL_TEXTURE_2D;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, attach, color_, 0);
        // Shares the colour texture but has no depth, so drawing through it while sampling depth_
        // makes no feedback loop.
        if (kind_ == Kind::ColorDepth) {
            glGenFramebuffers(1, &colorOnlyFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, colorOnlyFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        }
    }
    // A rebuild ends on the default framebuffer, so callers must Bind before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Bind(int cubeFace) const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The six faces share one depth buffer, so depth left by one face must be cleared before the
    // next is drawn.
    if (kind_ == Kind::Cube)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(cubeFace), color_, 0);
    glViewport(0, 0, width_, height_);
}

}  // namespace smk
