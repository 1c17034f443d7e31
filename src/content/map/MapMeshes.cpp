/*
 * Collects flat triangles for the map's ground, roads, areas, ramps and banks, then hands them out
 * as a render mesh or a physics mesh. The Add methods work out corners in world space and pass
 * them through Quad to Triangle, the one place that writes the vertex, normal, texture and index
 * arrays. Both outputs read the same positions and indices, so a surface drawn and a surface
 * driven on match when made from the same geometry.
 */
#include "content/map/MapMeshes.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/Mesh.h"

namespace smk {

namespace {
constexpr float kUvMetres = 8.f;  // one texture tile every 8 m
}

// Orders the corners so that the face points to the side of `outward`, which needs only the right
// general direction, not unit length. A ground cell's corners give a normal of (0, -1, 0) against
// up, so b and c are swapped. Vertices are not shared between triangles, which keeps edges hard.
void SurfaceGeometry::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    const bool flip = Vector3::Dot(n, outward) < 0.f;
    const Vector3& second = flip ? c : b;
    const Vector3& third = flip ? b : c;
    Vector3 normal = (flip ? n * -1.f : n).Normalized();
    int base = static_cast<int>(vertices_.size());
    for (const Vector3* p : {&a, &second, &third}) {
        vertices_.push_back(*p);
        normals_.push_back(normal);
        // World x and z set the texture, so it runs on across neighbouring pieces; x = 12 gives
        // 1.5 tiles.
        uvs_.push_back({p->x / kUvMetres, p->z / kUvMetres});
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// The corners must go round the outline, since the quad is split along a to c.
void SurfaceGeometry::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
}

void SurfaceGeometry::AddGround(float h) {
    const float cell = 2.f * h / kGroundCells;
    for (int i = 0; i < kGroundCells; ++i) {
        for (int j = 0; j < kGroundCells; ++j) {
            float x0 = -h + i * cell, z0 = -h + j * cell;
            Quad({x0, 0, z0}, {x0 + cell, 0, z0}, {x0 + cell, 0, z0 + cell}, {x0, 0, z0 + cell}, Vector3::up);
        }
    }
}

void SurfaceGeometry::AddRoad(const RoadSegment& r) {
    Vector3 along = r.to - r.from;
    Vector3 flat{along.x, 0, along.z};
    // A road with no horizontal length has no sideways direction, so it adds nothing.
    if (flat.SqrMagnitude() <= 0.f) return;
    Vector3 side = Vector3::Cross(Vector3::up, flat.Normalized()) * (r.width / 2.f);
    Vector3 up = Vector3::Cross(flat.Normalized(), side).Normalized();
    if (up.y < 0) up = up * -1.f;
    Quad(r.from - side, r.from + side, r.to + side, r.to - side, up);
}

// Makes the top face only, with size.y as the depth along z.
void SurfaceGeometry::AddArea(const MapArea& a) {
    Quaternion q = Quaternion::Euler(0, a.yawDegrees, 0);
    Vector3 hx = q * Vector3{a.size.x / 2.f, 0, 0};
    Vector3 hz = q * Vector3{0, 0, a.size.y / 2.f};
    Vector3 c = a.center;
    Quad(c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz, Vector3::up);
}

void SurfaceGeometry::AddRamp(const MapRamp& r) {
    // A wedge: rising along its forward direction from the foot to `height` at `length`.
    Quaternion q = Quaternion::Euler(0, r.yawDegrees, 0);
    Vector3 fwd = q * Vector3::forward, right = q * Vector3::right;
    Vector3 hw = right * (r.width / 2.f);
    Vector3 foot = r.position;
    Vector3 back = foot + fwd * r.length;
    Vector3 top = back + Vector3::up * r.height;
    // Needed only to tell up from down; Triangle computes the real normal.
    Vector3 slopeNormal = Vector3::Cross(fwd * r.length + Vector3::up * r.height, right);
    if (slopeNormal.y < 0) slopeNormal = slopeNormal * -1.f;
    Quad(foot - hw, foot + hw, top + hw, top - hw, slopeNormal);  // the slope
    Quad(back - hw, back + hw, top + hw, top - hw, fwd);          // the drop at the back
    Triangle(foot + hw, back + hw, top + hw, right);              // the sides
    Triangle(foot - hw, back - hw, top - hw, right * -1.f);
}

void SurfaceGeometry::AddBank(const MapBank& b) {
    // Cut along the rise: each strip's edge is `t` of the way across, at `t^(1 + curve)` of the
    // height, so a curved bank leaves the ground level and is steepest at its top.
    const int strips = b.curve > 0.f ? kBankStrips : 1;
    auto at = [&](const Vector3& foot, const Vector3& top, float t) {
        Vector3 p = foot + (top - foot) * t;
        // With curve 1, halfway across a 4 m rise is only 1 m up, as 0.5 squared is 0.25.
        p.y = foot.y + (top.y - foot.y) * std::pow(t, 1.f + b.curve);
        return p;
    };
    for (int i = 0; i < strips; ++i) {
        // One strip's t1 equals the next one's t0, so the strips meet without gaps.
        const float t0 = static_cast<float>(i) / strips, t1 = static_cast<float>(i + 1) / strips;
        const Vector3 a = at(b.footFrom, b.topFrom, t0), c = at(b.footTo, b.topTo, t0);
        const Vector3 a1 = at(b.footFrom, b.topFrom, t1), c1 = at(b.footTo, b.topTo, t1);
        Vector3 n = Vector3::Cross(c - a, a1 - a);
        if (n.y < 0) n = n * -1.f;
        Quad(a, c, c1, a1, n);
    }
}

std::shared_ptr<Mesh> SurfaceGeometry::ToMesh(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetUVs(uvs_);
    // The indices are kept as int for the physics mesh and converted here for the render mesh.
    std::vector<uint32_t> tris(indices_.begin(), indices_.end());
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<PhysicsMesh> SurfaceGeometry::ToPhysicsMesh() const {
    return std::make_shared<PhysicsMesh>(vertices_, indices_);
}

}  // namespace smk
