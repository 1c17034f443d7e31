#pragma once
// A linked GL program with its uniform locations looked up once and kept.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "desktop/GlApi.h"

#include "desktop/Matrix4.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace smk {

class GlProgram {
public:
    // Null, with the compiler's or linker's words in `error`, when the sources do not build.
    static std::unique_ptr<GlProgram> Build(const std::string& name, const std::string& vertex,
                                            const std::string& fragment, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    const std::string& name() const { return name_; }
    // -1 for a uniform the program does not use (setting it then does nothing).
    GLint Location(const std::string& uniform);

    void Set(const std::string& u, int v) { glUniform1i(Location(u), v); }
    void Set(const std::string& u, float v) { glUniform1f(Location(u), v); }
    void Set(const std::string& u, const Vector2& v) { glUniform2f(Location(u), v.x, v.y); }
    void Set(const std::string& u, const Vector3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const std::string& u, const Vector4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const std::string& u, const Color& c) { glUniform4f(Location(u), c.r, c.g, c.b, c.a); }
    void SetRgb(const std::string& u, const Color& c) { glUniform3f(Location(u), c.r, c.g, c.b); }
    void Set(const std::string& u, const Matrix4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, m.data()); }
    void Set(const std::string& u, const std::array<float, 9>& m) { glUniformMatrix3fv(Location(u), 1, GL_FALSE, m.data()); }

    // The view whose shared uniforms were last written into this program (so a view writes
    // its camera, lights and fog once per program, not once per draw).
    uint64_t viewStamp = 0;

private:
    GlProgram(std::string name, GLuint id) : name_(std::move(name)), id_(id) {}
    std::string name_;
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace smk
