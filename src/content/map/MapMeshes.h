#pragma once
// Triangles of one map surface, gathered from its roads, areas and ramps, for both the drawn
// mesh and the static collider.
#include <memory>
#include <string>
#include <vector>

#include "content/map/MapData.h"

namespace smk {

class Mesh;
class PhysicsMesh;

class SurfaceGeometry {
public:
    static constexpr int kGroundCells = 40;
    // Strips a curved bank is cut into along its rise.
    static constexpr int kBankStrips = 20;

    void AddGround(float halfSize);
    void AddRoad(const RoadSegment& road);
    void AddArea(const MapArea& area);
    void AddRamp(const MapRamp& ramp);
    void AddBank(const MapBank& bank);

    bool empty() const { return indices_.empty(); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    std::shared_ptr<Mesh> ToMesh(const std::string& name) const;
    std::shared_ptr<PhysicsMesh> ToPhysicsMesh() const;

private:
    // Adds a triangle facing away from `inside` (a point behind the face), whatever order it comes in.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<int> indices_;
};

}  // namespace smk
