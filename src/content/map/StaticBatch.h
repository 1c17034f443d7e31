#pragma once
// Static batching of the map's dressing: the many small pieces of the world that never move (road
// pieces, pavements, building walls, trees, street lights) are merged at scene build into one mesh
// per material and map cell, so the renderer draws a few dozen meshes instead of thousands and can
// still cull what lies behind the camera cell by cell. Each piece keeps its own tint as vertex
// colours (the lit shader multiplies them in). Plain lit materials (one colour, no texture, no glow)
// all become one white "Props" material with their colour in the vertex colours, so a cell's trees,
// lamp posts and roof units are one draw.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace smk {

class Engine;
class GameObject;
class Material;
class Mesh;
class Model;

// Where a piece goes: scaled, then turned, then moved.
struct BatchPose {
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    Vector3 Point(const Vector3& local) const;
    Vector3 Normal(const Vector3& local) const;
    BatchPose Then(const BatchPose& parent) const;  // this pose inside `parent`
};

class StaticBatch {
public:
    static constexpr float kDefaultCell = 400.0f;  // m
    // Small things (plain props, lamps) batch in smaller cells, so a far cell of trees can be
    // culled or dropped as small, and the shadow pass only draws the cells near the camera.
    static constexpr float kDetailCell = 200.0f;  // m
    static constexpr const char* kPlainName = "Props";
    explicit StaticBatch(float cellSize = kDefaultCell, float detailCell = kDetailCell)
        : cell_(cellSize), detailCell_(detailCell) {}

    // One submesh of a mesh.
    void AddMesh(const Mesh& mesh, int submesh, const BatchPose& pose, const std::shared_ptr<Material>& material,
                 const Color& tint = Color::white);
    // Every mesh of a model, each primitive with the model's material (shared by all copies).
    void AddModel(Engine& engine, const std::shared_ptr<Model>& model, const BatchPose& pose,
                  const Color& tint = Color::white);
    // A flat quad facing `normal` (whatever order its corners come in), with its uvs.
    void AddQuad(const std::shared_ptr<Material>& material, const Vector3 (&corners)[4], const Vector2 (&uvs)[4],
                 const Vector3& normal, const Color& tint = Color::white);

    // One object per material and cell under `parent`; the small things' objects go on
    // `detailLayer` (so a camera can give them a nearer cull distance). Returns how many were made.
    int Build(Engine& engine, GameObject* parent, const std::string& name, int detailLayer = 0);
    int pieceCount() const { return pieces_; }
    int triangleCount() const;

private:
    struct Batch {
        std::shared_ptr<Material> material;
        bool detail = false;
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        std::vector<uint32_t> indices;
    };
    using Key = std::tuple<int, int, std::string>;
    Batch& BatchFor(const std::shared_ptr<Material>& material, const Vector3& at);
    // The material a piece is batched under, and its colour folded into the tint.
    const std::shared_ptr<Material>& Batched(const std::shared_ptr<Material>& material, Color& tint);

    std::shared_ptr<Material> plain_;
    float cell_;
    float detailCell_;
    std::map<Key, Batch> batches_;
    int pieces_ = 0;
};

}  // namespace smk
