/*
 * Turns a pair of shader texts into a linked GL program and remembers where its uniforms live.
 * Build compiles each stage, links the two and hands back an owner only when all of it worked, so
 * a live object holds a linked program. The Set calls find their uniform through Location and
 * write to the program in use, so Use must come first.
 */
#include "desktop/GlProgram.h"

#include <vector>

namespace smk {

namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing zero in the length, so a five-letter message reports 6. An empty log
    // reports 0 and still gets one zeroed byte, which makes the result an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Shader texts are written for OpenGL 3.3 core; on OpenGL ES their version line becomes the ES
// one with its precisions, and nothing else changes.
std::string ForThisGl(const std::string& source) {
    if (!gl_api::kGlEs) return source;
    const std::string line = gl_api::kDesktopVersionLine;
    if (source.compare(0, line.size(), line) != 0) return source;
    std::size_t rest = line.size();
    if (rest < source.size() && source[rest] == '\n') ++rest;
    return gl_api::kEsPrefix + source.substr(rest);
}

GLuint Compile(GLenum stage, const std::string& given, std::string& error) {
    GLuint s = glCreateShader(stage);
    const std::string source = ForThisGl(given);
    // GL copies the text during glShaderSource, so the local string only has to live until that
    // call returns.
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(const std::string& name, const std::string& vertex,
                                            const std::string& fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) {
        error = name + " " + error;
        return nullptr;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " " + error;
        return nullptr;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; it goes away with the program, on the failed link
    // below as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = name + " link: " + InfoLog(p, true);
        glDeleteProgram(p);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(name, p));
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::Location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, uniform.c_str());
    // A -1 is stored too, so a missing uniform costs one GL query and not one per Set.
    locations_[uniform] = loc;
    return loc;
}

}  // namespace smk
