/*
 * Converts a model's primitives and materials into engine meshes and materials once, caches them,
 * and builds object trees that share them. Instantiate settles what the top object is, and
 * InstantiateNode fetches the cached parts and recurses through the children. MakeMesh turns
 * primitive i into submesh i and SlotsOf fills slot i from the same primitive, so both must keep
 * walking the primitives in the same order.
 */
#include "engine/render/ModelInstance.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StandardShaders.h"

namespace smk {

namespace {

constexpr float kGlossFromSmoothness = 0.6f;  // the lit shader's highlight at a fully smooth surface
constexpr float kMinGloss = 0.05f;
constexpr int kTransparentQueue = 3000;

std::shared_ptr<Mesh> MakeMesh(const ModelMesh& src) {
    auto mesh = std::make_shared<Mesh>(src.name);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::vector<uint32_t>> tris;
    bool normals = true, uvs = true;
    // The primitives share one vertex list, so a channel is all or nothing: if one primitive
    // lacked normals, those of the next would land on the wrong vertices.
    for (const ModelPrimitive& p : src.primitives) {
        normals = normals && p.normals.size() == p.positions.size();
        uvs = uvs && p.uvs.size() == p.positions.size();
    }
    for (const ModelPrimitive& p : src.primitives) {
        // Indices are local to their primitive. After a first primitive of 4 vertices, index 2 of
        // the second becomes 6.
        const auto base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), p.positions.begin(), p.positions.end());
        if (normals) n.insert(n.end(), p.normals.begin(), p.normals.end());
        if (uvs) uv.insert(uv.end(), p.uvs.begin(), p.uvs.end());
        std::vector<uint32_t> t(p.indices);
        for (uint32_t& i : t) i += base;
        tris.push_back(std::move(t));
    }
    // Vertices come first: SetVertices drops channels of another length, and SetTriangles refuses
    // indices beyond the vertices.
    mesh->SetVertices(std::move(v));
    if (normals) mesh->SetNormals(std::move(n));
    if (uvs) mesh->SetUVs(std::move(uv));
    // Keeps one submesh per primitive even when the last primitive's triangles are refused.
    mesh->SetSubMeshCount(static_cast<int>(tris.size()));
    for (size_t i = 0; i < tris.size(); ++i) mesh->SetTriangles(std::move(tris[i]), static_cast<int>(i));
    // Needs the triangles in place, since normals are summed from their faces. It replaces the
    // normals of the whole mesh, including primitives that brought their own.
    if (!normals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::vector<std::shared_ptr<Material>> ModelParts::SlotsOf(const Model& model, int mesh) const {
    std::vector<std::shared_ptr<Material>> slots;
    if (mesh < 0 || mesh >= static_cast<int>(model.meshes.size())) return slots;
    for (const ModelPrimitive& p : model.meshes[static_cast<size_t>(mesh)].primitives) {
        const bool known = p.material >= 0 && p.material < static_cast<int>(materials.size());
        // An unknown material index falls back to the model's last material, or to an empty slot
        // when there are none. The slot is pushed either way, so the ones after it stay in line
        // with their submeshes.
        slots.push_back(known ? materials[static_cast<size_t>(p.material)] : materials.empty() ? nullptr : materials.back());
    }
    return slots;
}

// The first call creates the library and stores it as an engine service, so later calls share one
// cache.
ModelLibrary& ModelLibrary::Of(Engine& engine) {
    if (auto* l = engine.services().Get<ModelLibrary>()) return *l;
    auto l = std::make_shared<ModelLibrary>(engine);
    engine.services().Set<ModelLibrary>(l);
    return *l;
}

std::shared_ptr<Material> ModelLibrary::MakeMaterial(const Model& model, const ModelMaterial& m) {
    const StandardShaders& shaders = StandardShaders::Of(engine_);
    std::shared_ptr<Material> out;
    // The special names are tested before the transparent flag, so a see-through material named
    // "Glass" gets the glass shader and not the transparent queue set below.
    if (m.name == kPaintMaterial) {
        out = std::make_shared<Material>(shaders.carPaint, m.name);
        out->SetColor("_Color", m.baseColor);
    } else if (m.name == kGlassMaterial) {
        out = std::make_shared<Material>(shaders.glass, m.name);
        out->SetColor("_Color", m.baseColor);
        out->SetFloat("_isMainGlass", 1.0f);
    } else if (m.name == kRimMaterial) {
        out = std::make_shared<Material>(shaders.rim, m.name);
        out->SetColor("_RimColor", m.baseColor);
    } else if (m.transparent) {
        out = std::make_shared<Material>(shaders.transparent, m.name);
        out->SetColor("_Color", m.baseColor);
        out->renderQueue = kTransparentQueue;
    } else {
        out = shaders.Lit(m.baseColor, m.name);
        // Roughness is turned round into gloss: 0.5 gives 0.5 * 0.6 = 0.3, while 1.0 gives 0 and
        // is raised to 0.05.
        out->SetFloat("_Glossiness", std::max(kMinGloss, (1.0f - m.roughness) * kGlossFromSmoothness));
        if (m.emissive.r + m.emissive.g + m.emissive.b > 0.0f) {
            // One 1x1 texture is made when first needed and shared by the library's emissive
            // materials.
            if (!white_) white_ = std::make_shared<Texture>("White", 1, 1);
            out->SetTexture("_EmissionMap", white_);
            out->SetColor("_EmissionColor", m.emissive);
        }
    }
    // A texture index outside the model's list, such as -1, leaves the material untextured, as
    // does a shader without this property.
    if (m.baseColorTexture >= 0 && m.baseColorTexture < static_cast<int>(model.textures.size()) &&
        out->HasProperty("_MainTex"))
        out->SetTexture("_MainTex", model.textures[static_cast<size_t>(m.baseColorTexture)]);
    return out;
}

const ModelParts& ModelLibrary::Parts(const std::shared_ptr<Model>& model) {
    auto it = parts_.find(model.get());
    if (it != parts_.end()) return it->second.second;
    ModelParts parts;
    for (const ModelMesh& m : model->meshes) parts.meshes.push_back(MakeMesh(m));
    for (const ModelMaterial& m : model->materials) parts.materials.push_back(MakeMaterial(*model, m));
    // The entry holds the shared pointer as well as the parts. That keeps the model alive, so its
    // address, which is the key, cannot be reused by another model.
    return parts_.emplace(model.get(), std::make_pair(model, std::move(parts))).first->second.second;
}

GameObject* ModelLibrary::InstantiateNode(const std::shared_ptr<Model>& model, int node, GameObject* parent) {
    if (!model || node < 0 || node >= static_cast<int>(model->nodes.size())) return nullptr;
    // This reference stays valid through the recursion below, because a std::map does not move its
    // entries when others are added.
    const ModelParts& parts = Parts(model);
    const ModelNode& n = model->nodes[static_cast<size_t>(node)];
    GameObject* obj = engine_.CreateObject(n.name, parent);
    obj->transform().SetLocalPosition(n.position);
    obj->transform().SetLocalRotation(n.rotation);
    obj->transform().SetLocalScale(n.scale);
    // A node without a mesh still becomes an object, so its children keep their parent's pose.
    if (n.mesh >= 0) {
        obj->AddComponent<MeshFilter>(parts.meshes[static_cast<size_t>(n.mesh)]);
        obj->AddComponent<MeshRenderer>(parts.SlotsOf(*model, n.mesh));
    }
    for (int c : n.children) InstantiateNode(model, c, obj);
    return obj;
}

GameObject* ModelLibrary::Instantiate(const std::shared_ptr<Model>& model, GameObject* parent) {
    if (!model) return nullptr;
    // A model with no roots takes the path below too, and gives a single object without children.
    if (model->roots.size() == 1) return InstantiateNode(model, model->roots.front(), parent);
    Engine::BuildScope scope(engine_);
    GameObject* root = engine_.CreateObject(model->name, parent);
    for (int r : model->roots) InstantiateNode(model, r, root);
    return root;
}

}  // namespace smk
