#include "desktop/ViewRenderer.h"

#include "desktop/ProgramLibrary.h"

namespace smk {

ViewRenderer::~ViewRenderer() {
    if (noShadow_) glDeleteTextures(1, &noShadow_);
}

GLuint ViewRenderer::NoShadowTexture() {
    if (noShadow_) return noShadow_;
    const GLuint farthest = 0xFFFFFFFFu;  // depth 1: every surface is nearer than this, so lit
    glGenTextures(1, &noShadow_);
    glBindTexture(GL_TEXTURE_2D, noShadow_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &farthest);
    // There are no mipmaps, so the default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return noShadow_;
}

void ViewRenderer::Render(const ViewInfo& view, const SceneContent& content, const FrameLighting& lighting,
                          const ShadowBinding& shadow, ViewClear clear, const Color& clearColor,
                          const SoftDepth* soft) {
    GLbitfield bits = 0;
    if (clear == ViewClear::Sky || clear == ViewClear::Color) bits |= GL_COLOR_BUFFER_BIT;
    if (clear != ViewClear::Nothing) bits |= GL_DEPTH_BUFFER_BIT;
    if (bits) {
        glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
        // glClear obeys the depth write mask, so a pass that left it off would keep the old depth.
        glDepthMask(GL_TRUE);
        glClear(bits);
    }
    // Select the unit first: NoShadowTexture binds to whichever unit is active when it creates its
    // texture.
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow.texture ? shadow.texture : NoShadowTexture());
    const DrawLists lists = drawer_.Collect(view, content.renderers, false);
    drawer_.DrawSurfaces(lists.opaque, view, lighting, shadow, false);
    // Drawn after the opaque surfaces, whose depth is then already in place, and before anything
    // see-through blends over it.
    if (clear == ViewClear::Sky && view.drawSky) sky_.Draw(view, lighting);
    projectors_.Draw(content.projectors, lists.opaque, view, lighting);
    drawer_.DrawSurfaces(lists.transparent, view, lighting, shadow, true);
    if (view.drawTransparent) particles_.Draw(content.particles, view, lighting, soft);
}

}  // namespace smk
