#pragma once
// The OpenGL functions the renderer calls: OpenGL 3.3 core through libepoxy on the desktop, or
// OpenGL ES 3.0 (WebGL2 in a browser), chosen when the game is built. The few places where the two
// differ ask kGlEs; shader texts are written once for 3.3 core and adapted where they are compiled.
#ifdef SMK_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace smk::gl_api {

// The GL_RENDERER of the current context. A browser answers "WebKit WebGL" there for every
// device; the page's WebGL names the real one (a phone's GPU, or SwiftShader on the CPU) through
// its renderer-info extension when it has it, and that is what this gives.
std::string RendererName();

#ifdef SMK_GLES
inline constexpr bool kGlEs = true;
#else
inline constexpr bool kGlEs = false;
#endif

// What a program's source starts with on this build's OpenGL: the desktop's version line, or the
// ES one with precisions (ES has no default float precision in fragment shaders, nor any for
// shadow and cube samplers).
inline constexpr const char* kDesktopVersionLine = "#version 330 core";
inline constexpr const char* kEsPrefix =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n"
    "precision highp samplerCube;\n";

}  // namespace smk::gl_api
