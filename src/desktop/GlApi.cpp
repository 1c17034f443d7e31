/*
 * Reads the renderer's name from the current context, preferring the browser's more exact answer
 * in an Emscripten build.
 */
#include "desktop/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstddef>
#endif

namespace smk::gl_api {

std::string RendererName() {
    const GLubyte* name = glGetString(GL_RENDERER);
    std::string given = name ? reinterpret_cast<const char*>(name) : "";
#ifdef __EMSCRIPTEN__
    // The page's answer, copied into the game's memory: its length first, then its bytes.
    const int bytes = EM_ASM_INT({
        var info = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
        Module.smokelineGpu = info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
        return lengthBytesUTF8(Module.smokelineGpu) + 1;
    });
    // The count includes the closing zero, so 1 means an empty answer and the plain GL name stays.
    if (bytes > 1) {
        std::string real(static_cast<std::size_t>(bytes), '\0');
        EM_ASM({ stringToUTF8(Module.smokelineGpu, $0, $1); }, real.data(), bytes);
        // stringToUTF8 also writes the closing zero, which is cut off here.
        real.resize(static_cast<std::size_t>(bytes - 1));
        given = real;
    }
#endif
    return given;
}

}  // namespace smk::gl_api
