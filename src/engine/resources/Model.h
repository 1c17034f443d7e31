#pragma once
// A 3D model read from a glTF 2.0 binary (.glb): its node tree (names, local poses, which mesh a
// node draws), its meshes (one primitive per material: positions, normals, uvs, triangles), its
// materials (name, base colour, emission, roughness, metalness, see-through, base colour texture)
// and its textures. Points arrive in the game's frame (left-handed, x right, y up, z forward): glTF's
// right-handed x is mirrored, and each triangle's corners are reordered so that Cross(b - a, c - a)
// still points out of its front face. The render layer turns a model into scene objects (engine/render/ModelInstance.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Texture.h"

namespace smk {

struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white;
    Color emissive = Color::black;
    float metallic = 0.0f;
    float roughness = 1.0f;
    bool transparent = false;
    int baseColorTexture = -1;  // index into Model::textures
};

struct ModelPrimitive {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty when the file has none
    std::vector<Vector2> uvs;      // empty when the file has none
    std::vector<uint32_t> indices;
    int material = -1;  // index into Model::materials
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
    int triangleCount() const;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    int mesh = -1;  // index into Model::meshes
};

class Model {
public:
    // Null with the reason when the file is missing, malformed or uses what the game does not read
    // (only triangle lists of float positions are accepted).
    static std::shared_ptr<Model> LoadGlb(const std::string& file, std::string& error);
    static std::shared_ptr<Model> FromGlb(const std::vector<uint8_t>& bytes, const std::string& name,
                                          std::string& error);

    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the nodes of the default scene
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<std::shared_ptr<Texture>> textures;

    // The first node of that name, or -1.
    int FindNode(const std::string& nodeName) const;
    // A node's position in the model's frame (its parents' poses applied).
    Vector3 NodePosition(int node) const;
    int triangleCount() const;
};

}  // namespace smk
