/*
 * Checks property writes against the shader's declared list and stores the accepted ones by name.
 * The getters read that store and fall back to a default, so an unset property and an undeclared
 * one look alike. Clone copies the store to make an independent instance.
 */
#include "engine/resources/Material.h"

namespace smk {

Shader::Shader(std::string name, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), properties_(std::move(properties)) {}

const ShaderProperty* Shader::Find(const std::string& property) const {
    for (auto& p : properties_)
        if (p.name == property) return &p;
    return nullptr;
}

// A null shader becomes one with no properties, so later calls can use shader_ without a test and
// every write is ignored.
Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : shader_(shader ? std::move(shader) : std::make_shared<Shader>("Empty", std::vector<ShaderProperty>{})),
      name_(std::move(name)) {}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader_, name_ + " (Instance)");
    // The map is copied, but the textures in it are shared pointers, so both materials use the
    // same pictures.
    m->values_ = values_;
    m->renderQueue = renderQueue;
    return m;
}

void Material::Write(const std::string& p, PropertyType type, Value v) {
    const ShaderProperty* prop = shader_->Find(p);
    if (!prop || prop->type != type) return;
    values_[p] = std::move(v);
}

namespace {
template <class T>
T Read(const std::map<std::string, Material::Value>& values, const std::string& p, T fallback) {
    auto it = values.find(p);
    if (it == values.end()) return fallback;
    // A stored value of another type counts as missing: GetFloat on a colour gives 0.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}
}  // namespace

Color Material::GetColor(const std::string& p) const { return Read<Color>(values_, p, Color(1, 1, 1, 1)); }
float Material::GetFloat(const std::string& p) const { return Read<float>(values_, p, 0.f); }
Vector4 Material::GetVector(const std::string& p) const { return Read<Vector4>(values_, p, Vector4{}); }
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    return Read<std::shared_ptr<Texture>>(values_, p, nullptr);
}
std::shared_ptr<CubeTexture> Material::GetCube(const std::string& p) const {
    return Read<std::shared_ptr<CubeTexture>>(values_, p, nullptr);
}

}  // namespace smk
