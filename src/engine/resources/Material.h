#pragma once
// Materials hold named shader properties. A shader declares which properties it has; game code
// tests HasProperty before a write, and a write to a property the shader lacks changes nothing.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/resources/Texture.h"

namespace smk {

enum class PropertyType { Color, Float, Vector, Texture, Cube };

struct ShaderProperty {
    std::string name;
    PropertyType type;
};

// A shader as the game sees it: a name and its property list. The desktop renderer maps the
// name to a GL program.
class Shader {
public:
    Shader(std::string name, std::vector<ShaderProperty> properties);
    const std::string& name() const { return name_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* Find(const std::string& property) const;

private:
    std::string name_;
    std::vector<ShaderProperty> properties_;
};

class Material {
public:
    using Value = std::variant<Color, float, Vector4, std::shared_ptr<Texture>, std::shared_ptr<CubeTexture>>;

    explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
    // A copy with its own property values (a renderer's material instance).
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const Shader& shader() const { return *shader_; }
    std::shared_ptr<const Shader> sharedShader() const { return shader_; }

    bool HasProperty(const std::string& property) const { return shader_->Find(property) != nullptr; }

    void SetColor(const std::string& p, const Color& c) { Write(p, PropertyType::Color, c); }
    void SetFloat(const std::string& p, float f) { Write(p, PropertyType::Float, f); }
    void SetVector(const std::string& p, const Vector4& v) { Write(p, PropertyType::Vector, v); }
    void SetTexture(const std::string& p, std::shared_ptr<Texture> t) { Write(p, PropertyType::Texture, std::move(t)); }
    void SetCube(const std::string& p, std::shared_ptr<CubeTexture> t) { Write(p, PropertyType::Cube, std::move(t)); }

    Color GetColor(const std::string& p) const;
    float GetFloat(const std::string& p) const;
    Vector4 GetVector(const std::string& p) const;
    std::shared_ptr<Texture> GetTexture(const std::string& p) const;
    std::shared_ptr<CubeTexture> GetCube(const std::string& p) const;
    const std::map<std::string, Value>& values() const { return values_; }

    // Render queue order for transparent materials; higher draws later.
    int renderQueue = 2000;

private:
    void Write(const std::string& p, PropertyType type, Value v);

    std::shared_ptr<const Shader> shader_;
    std::string name_;
    std::map<std::string, Value> values_;
};

}  // namespace smk
