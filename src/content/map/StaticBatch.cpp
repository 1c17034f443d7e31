/*
 * Gathers pieces into growing vertex and index lists, one set per material name and map cell, and
 * turns each set into a drawn object in Build. AddMesh and AddQuad first pass the material through
 * Batched, which may swap it and change the tint, then ask BatchFor for the set to append to.
 * AddModel breaks a model down into AddMesh calls. Poses are applied to the vertices as they are
 * added, so Build gives its objects none.
 */
#include "content/map/StaticBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Model.h"

namespace smk {

Vector3 BatchPose::Point(const Vector3& local) const { return position + rotation * Vector3::Scale(scale, local); }

// Each scale is a divisor and must not be zero. With a scale of 2 along x, the normal (0.6, 0.8,
// 0) becomes (0.3, 0.8, 0) before it is turned and brought back to unit length.
Vector3 BatchPose::Normal(const Vector3& local) const {
    // A stretched piece bends its normals the other way: divide by the scale, then turn.
    const Vector3 n{local.x / scale.x, local.y / scale.y, local.z / scale.z};
    return (rotation * n).Normalized();
}

// The position goes through the parent's whole pose, while scales multiply axis by axis. A child
// at x = 1 under an unturned parent at x = 10 with scale 2 lands at x = 12.
BatchPose BatchPose::Then(const BatchPose& parent) const {
    return {parent.Point(position), parent.rotation * rotation, Vector3::Scale(parent.scale, scale)};
}

const std::shared_ptr<Material>& StaticBatch::Batched(const std::shared_ptr<Material>& material, Color& tint) {
    const Material& m = *material;
    const bool plain = m.shader().name() == shader_names::kStandard && !m.GetTexture("_MainTex") &&
                       !m.GetTexture("_EmissionMap");
    if (!plain) return material;
    // The first plain material met lends its shader and glossiness to all later ones; of those,
    // only the colour survives, in the tint.
    if (!plain_) {
        plain_ = std::make_shared<Material>(material->sharedShader(), kPlainName);
        plain_->SetColor("_Color", Color::white);
        plain_->SetFloat("_Glossiness", m.GetFloat("_Glossiness"));
    }
    const Color c = m.GetColor("_Color");
    tint = Color(tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a);
    return plain_;
}

StaticBatch::Batch& StaticBatch::BatchFor(const std::shared_ptr<Material>& material, const Vector3& at) {
    // Materials of one name are one look (the models share their materials by name).
    const bool detail = material == plain_ || material->GetTexture("_EmissionMap") != nullptr;
    const float cell = detail ? detailCell_ : cell_;
    // floor puts x = -10 in cell -1 and x = 10 in cell 0. A bare cast would round both to 0 and
    // merge the cells on either side of the origin.
    const Key key{static_cast<int>(std::floor(at.x / cell)), static_cast<int>(std::floor(at.z / cell)),
                  material->name()};
    Batch& b = batches_[key];
    if (!b.material) b.material = material;
    b.detail = detail;
    return b;
}

void StaticBatch::AddMesh(const Mesh& mesh, int submesh, const BatchPose& pose,
                          const std::shared_ptr<Material>& material, const Color& pieceTint) {
    if (!material || submesh < 0 || submesh >= mesh.subMeshCount()) return;
    Color tint = pieceTint;
    Batch& b = BatchFor(Batched(material, tint), pose.position);
    // All the mesh's vertices are copied whichever submesh is wanted, so its indices need only a
    // shift: index 5 becomes 105 in a batch that already held 100 vertices.
    const auto base = static_cast<uint32_t>(b.vertices.size());
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    for (size_t i = 0; i < v.size(); ++i) {
        b.vertices.push_back(pose.Point(v[i]));
        b.normals.push_back(i < n.size() ? pose.Normal(n[i]) : Vector3::up);
        b.uvs.push_back(i < uv.size() ? uv[i] : Vector2{0, 0});
        b.colors.push_back(tint);
    }
    for (uint32_t i : mesh.GetTriangles(submesh)) b.indices.push_back(base + i);
    ++pieces_;
}

void StaticBatch::AddModel(Engine& engine, const std::shared_ptr<Model>& model, const BatchPose& pose, const Color& tint) {
    if (!model) return;
    const ModelParts& parts = ModelLibrary::Of(engine).Parts(model);
    // Walk the node tree, carrying each node's pose in the map.
    std::vector<std::pair<int, BatchPose>> open;
    for (int r : model->roots) open.push_back({r, pose});
    while (!open.empty()) {
        // Taken as a copy, because pop_back ends the stack entry and the pushes below may move the
        // others.
        auto [index, parent] = open.back();
        open.pop_back();
        const ModelNode& node = model->nodes[static_cast<size_t>(index)];
        const BatchPose here = BatchPose{node.position, node.rotation, node.scale}.Then(parent);
        if (node.mesh >= 0) {
            const Mesh& mesh = *parts.meshes[static_cast<size_t>(node.mesh)];
            const auto slots = parts.SlotsOf(*model, node.mesh);
            for (int s = 0; s < mesh.subMeshCount(); ++s) AddMesh(mesh, s, here, slots[static_cast<size_t>(s)], tint);
        }
        for (int c : node.children) open.push_back({c, here});
    }
}

void StaticBatch::AddQuad(const std::shared_ptr<Material>& material, const Vector3 (&p)[4], const Vector2 (&uv)[4],
                          const Vector3& normal, const Color& quadTint) {
    if (!material) return;
    Color tint = quadTint;
    // The midpoint of the diagonal from corner 0 to corner 2 picks the cell. Both triangles share
    // that diagonal, so the corners must run round the quad's edge.
    Batch& b = BatchFor(Batched(material, tint), (p[0] + p[2]) * 0.5f);
    const auto base = static_cast<uint32_t>(b.vertices.size());
    const Vector3 n = normal.Normalized();
    for (int i = 0; i < 4; ++i) {
        b.vertices.push_back(p[i]);
        b.normals.push_back(n);
        b.uvs.push_back(uv[i]);
        b.colors.push_back(tint);
    }
    // Front faces have Cross(b - a, c - a) along their normal.
    const bool flip = Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), n) < 0.0f;
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
    for (uint32_t i : flip ? flipped : order) b.indices.push_back(base + i);
    ++pieces_;
}

// The lists are moved out and the batches cleared, so a second call builds only what was added
// since. Afterwards triangleCount is back at 0, while pieceCount and the shared plain material
// stay.
int StaticBatch::Build(Engine& engine, GameObject* parent, const std::string& name, int detailLayer) {
    int made = 0;
    for (auto& [key, b] : batches_) {
        if (b.indices.empty()) continue;
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(b.vertices));
        mesh->SetNormals(std::move(b.normals));
        mesh->SetUVs(std::move(b.uvs));
        // Untinted batches leave the colours out: a quarter less memory per vertex.
        const bool tinted = std::any_of(b.colors.begin(), b.colors.end(), [](const Color& c) { return c != Color::white; });
        if (tinted) mesh->SetColors(std::move(b.colors));
        mesh->SetTriangles(std::move(b.indices));
        mesh->RecalculateBounds();
        // Nothing reads a merged batch back: a break merges its cell again from the props' own
        // looks, so a renderer that has the batch uploaded may let the lists go.
        mesh->SetDrawOnly(true);
        GameObject* obj = engine.CreateObject(name + "_" + b.material->name(), parent);
        if (b.detail) obj->SetLayer(detailLayer);
        obj->AddComponent<MeshFilter>(std::move(mesh));
        obj->AddComponent<MeshRenderer>(Renderer::MaterialList{b.material});
        ++made;
    }
    batches_.clear();
    return made;
}

int StaticBatch::triangleCount() const {
    int n = 0;
    for (const auto& [key, b] : batches_) n += static_cast<int>(b.indices.size() / 3);
    return n;
}

}  // namespace smk
