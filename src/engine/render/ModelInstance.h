#pragma once
// Turns a loaded model (engine/resources/Model.h) into scene objects: one object per node, named
// after it and posed as in the file, with a MeshFilter and a MeshRenderer on every node that draws
// a mesh (one submesh and material slot per primitive). The meshes and materials of a model are
// made once per engine and shared by every copy, so a hundred trees upload one mesh; code that
// tints one copy gives its renderer its own material first (Renderer::materials()).
//
// Materials follow the model's material names: "Paint" is the car paint shader, "Glass" the glass,
// "Rim" the rim metal; see-through materials draw with the transparent tint; everything else is
// standard lit with its base colour, texture and emission.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/resources/Material.h"
#include "engine/resources/Model.h"

namespace smk {

class Engine;
class GameObject;

struct ModelParts {
    std::vector<std::shared_ptr<Mesh>> meshes;        // per model mesh
    std::vector<std::shared_ptr<Material>> materials;  // per model material
    // The material slots a node's mesh draws with, one per primitive.
    std::vector<std::shared_ptr<Material>> SlotsOf(const Model& model, int mesh) const;
};

class ModelLibrary {
public:
    static ModelLibrary& Of(Engine& engine);
    explicit ModelLibrary(Engine& engine) : engine_(engine) {}

    // The model's meshes and materials, made on first use.
    const ModelParts& Parts(const std::shared_ptr<Model>& model);

    // The whole model under `parent` (its root nodes under one object named after the model's
    // file when it has several, else the single root itself).
    GameObject* Instantiate(const std::shared_ptr<Model>& model, GameObject* parent = nullptr);
    // One node and its subtree under `parent`, posed as in the file relative to its own parent.
    GameObject* InstantiateNode(const std::shared_ptr<Model>& model, int node, GameObject* parent);

    static constexpr const char* kPaintMaterial = "Paint";
    static constexpr const char* kGlassMaterial = "Glass";
    static constexpr const char* kRimMaterial = "Rim";

private:
    std::shared_ptr<Material> MakeMaterial(const Model& model, const ModelMaterial& m);

    Engine& engine_;
    std::map<const Model*, std::pair<std::shared_ptr<Model>, ModelParts>> parts_;
    std::shared_ptr<Texture> white_;
};

}  // namespace smk
