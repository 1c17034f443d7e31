// The cars' authored models: every catalogue car has one that loads, with the renderers the
// appearance code paints (body, glass, rims, lights) and four wheel nodes where the vehicle package
// puts the wheels; a built car hangs its tyres on the wheel colliders' poses and shows them outside
// its body; every committed model and texture loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "car_test_scene.h"
#include "content/CarModels.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Model.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/WheelCollider.h"

namespace smk {
namespace {

constexpr float kWheelTolerance = 0.02f;  // m
constexpr int kMinTriangles = 3000;
constexpr int kMaxTriangles = 6000;
const std::string kAssets = std::string(SMK_SOURCE_DIR) + "/assets";

std::vector<std::string> CatalogueNames() {
    std::string error;
    auto data = GameData::LoadFile(kAssets + "/catalogue.json", error);
    std::vector<std::string> names;
    if (data)
        for (const CarClass& c : data->CarList) names.push_back(c.CarName);
    return names;
}

Vector3 RestCentre(const CarBlueprint& b, int i) {
    const bool front = i < 2, left = i % 2 == 0;
    return {(left ? -0.5f : 0.5f) * (front ? b.frontTrack : b.rearTrack), b.wheelRadius,
            (front ? 0.5f : -0.5f) * b.wheelbase};
}

const ModelMesh* MeshOf(const Model& m, const std::string& node) {
    const int n = m.FindNode(node);
    if (n < 0 || m.nodes[static_cast<size_t>(n)].mesh < 0) return nullptr;
    return &m.meshes[static_cast<size_t>(m.nodes[static_cast<size_t>(n)].mesh)];
}

std::vector<std::string> MaterialNames(const Model& m, const ModelMesh& mesh) {
    std::vector<std::string> out;
    for (const ModelPrimitive& p : mesh.primitives) out.push_back(m.materials.at(static_cast<size_t>(p.material)).name);
    return out;
}

// Share of a mesh's triangles whose front (Cross(b - a, c - a), what the renderer keeps) faces the
// same way as the normals it is lit with, and the mesh's signed volume (positive when the faces
// look outwards).
void Facing(const ModelMesh& mesh, float& agreeing, float& volume) {
    int agree = 0, total = 0;
    volume = 0.f;
    for (const ModelPrimitive& p : mesh.primitives) {
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            const Vector3 &a = p.positions[p.indices[i]], &b = p.positions[p.indices[i + 1]], &c = p.positions[p.indices[i + 2]];
            const Vector3 front = Vector3::Cross(b - a, c - a);
            if (front.SqrMagnitude() < 1e-12f) continue;  // a sliver at a lathe's axis draws nothing
            const Vector3 n = p.normals[p.indices[i]] + p.normals[p.indices[i + 1]] + p.normals[p.indices[i + 2]];
            agree += Vector3::Dot(front, n) > 0.f ? 1 : 0;
            ++total;
            volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.f;
        }
    }
    agreeing = total ? static_cast<float>(agree) / static_cast<float>(total) : 0.f;
}

TEST(CarModels, EveryCatalogueCarHasAModelWithPaintableBodyGlassLightsAndFourWheels) {
    const std::vector<std::string> names = CatalogueNames();
    ASSERT_EQ(names.size(), 8u);
    std::set<int> triangleCounts;
    for (const std::string& name : names) {
        std::string error;
        auto model = Model::LoadGlb(kAssets + "/" + CarModels::kModelsFolder + name + ".glb", error);
        ASSERT_NE(model, nullptr) << name << ": " << error;
        const ModelMesh* body = MeshOf(*model, "Body");
        const ModelMesh* glass = MeshOf(*model, "Glass");
        ASSERT_TRUE(body && glass && MeshOf(*model, "Lights") && MeshOf(*model, "Interior")) << name;
        EXPECT_EQ(MaterialNames(*model, *body), std::vector<std::string>{"Paint"}) << name;
        EXPECT_EQ(MaterialNames(*model, *glass), std::vector<std::string>{"Glass"}) << name;
        EXPECT_GE(model->FindNode(CarModels::kSeatNode), 0) << name;
        const CarBlueprint b = CarTemplates::ModelFor(name).blueprint;
        for (int i = 0; i < 4; ++i) {
            const std::string w = CarBuilder::kWheelNames[i];
            const int node = model->FindNode(CarModels::kWheelNodePrefix + w);
            ASSERT_GE(node, 0) << name << " " << w;
            EXPECT_LT((model->NodePosition(node) - RestCentre(b, i)).Magnitude(), kWheelTolerance) << name << " " << w;
            const ModelMesh* rim = MeshOf(*model, "Rim_" + w);
            ASSERT_TRUE(rim && MeshOf(*model, "Tyre_" + w)) << name << " " << w;
            EXPECT_EQ(MaterialNames(*model, *rim), std::vector<std::string>{"Rim"}) << name;
        }
        // Loaded into the game's left-handed frame, every face still looks outwards.
        for (const ModelMesh& mesh : model->meshes) {
            float agreeing = 0.f, volume = 0.f;
            Facing(mesh, agreeing, volume);
            EXPECT_GT(agreeing, 0.97f) << name << " " << mesh.name;
            if (mesh.name.rfind("Tyre", 0) == 0 || mesh.name == "Body") {
                EXPECT_GT(volume, 0.f) << name << " " << mesh.name;
            }
        }
        EXPECT_GE(model->triangleCount(), kMinTriangles) << name;
        EXPECT_LE(model->triangleCount(), kMaxTriangles) << name;
        triangleCounts.insert(model->triangleCount());
    }
    EXPECT_EQ(triangleCounts.size(), names.size()) << "each car is its own model";
}

// The points of a renderer's mesh in the car's frame.
std::vector<Vector3> PointsInCar(const GameObject& car, const MeshRenderer& r) {
    std::vector<Vector3> out;
    const auto mesh = r.gameObject().GetComponent<MeshFilter>()->sharedMesh();
    for (const Vector3& v : mesh->vertices())
        out.push_back(car.transform().InverseTransformPoint(r.gameObject().transform().TransformPoint(v)));
    return out;
}

// Whether the ray from `from` along `dir` crosses the triangle (Moller-Trumbore).
bool RayHits(const Vector3& from, const Vector3& dir, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 e1 = b - a, e2 = c - a, p = Vector3::Cross(dir, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-9f) return false;
    const Vector3 t = from - a;
    const float u = Vector3::Dot(t, p) / det;
    const Vector3 q = Vector3::Cross(t, e1);
    const float v = Vector3::Dot(dir, q) / det;
    return u >= 0 && v >= 0 && u + v <= 1 && Vector3::Dot(e2, q) / det > 0;
}

// Whether any triangle of the body lies outside the tyre's wall at this point of its side, i.e.
// hides it from someone looking at the car from the side.
bool Hidden(const std::vector<Vector3>& body, const std::vector<uint32_t>& tris, const Vector3& sidePoint, float out) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        if (RayHits(sidePoint, {out, 0, 0}, body[tris[i]], body[tris[i + 1]], body[tris[i + 2]])) return true;
    return false;
}

TEST(CarModels, EveryCarShowsItsFourWheelsOutsideTheBodyAtTheWheelColliders) {
    for (const std::string& name : CatalogueNames()) {
        car_test::Drive d(name);
        ASSERT_NE(d.car, nullptr) << name;
        d.Seconds(2.0);  // settled on its springs
        GameObject& car = d.car->gameObject();
        MeshRenderer* body = car.Find("Visual/Body")->GetComponent<MeshRenderer>();
        ASSERT_NE(body, nullptr) << name;
        const std::vector<Vector3> bodyPoints = PointsInCar(car, *body);
        for (int i = 0; i < 4; ++i) {
            const std::string w = CarBuilder::kWheelNames[i];
            GameObject* tyre = car.Find(std::string("Wheel Models/") + w + "/" + CarModels::kTyreName);
            ASSERT_NE(tyre, nullptr) << name << " " << w;
            ASSERT_NE(car.Find(std::string("Wheel Models/") + w + "/" + CarModels::kRimName), nullptr);
            Vector3 pose;
            Quaternion turn;
            d.car->wheels[static_cast<size_t>(i)].collider->GetWorldPose(pose, turn);
            EXPECT_LT((tyre->transform().position() - pose).Magnitude(), kWheelTolerance) << name << " " << w;
            // Outside the body: the tyre's outer wall is flush with the widest point of the body or
            // beyond it, and no point of the body reaches into the tyre (the arches are cut out).
            const Vector3 centre = car.transform().InverseTransformPoint(pose);
            const Bounds tb = tyre->GetComponent<MeshFilter>()->sharedMesh()->bounds();
            const float radius = tb.extents.y, halfWidth = tb.extents.x;
            float bodyHalfWidth = 0.0f;  // beside the wheel
            for (const Vector3& p : bodyPoints)
                if (std::fabs(p.z - centre.z) < radius) bodyHalfWidth = std::max(bodyHalfWidth, std::fabs(p.x));
            EXPECT_GT(bodyHalfWidth, 0.0f) << name << " " << w;
            EXPECT_GE(std::fabs(centre.x) + halfWidth, bodyHalfWidth - 0.03f) << name << " " << w;
            const std::vector<uint32_t> tris = body->gameObject().GetComponent<MeshFilter>()->sharedMesh()->triangles();
            const float out = centre.x < 0 ? -1.0f : 1.0f;
            const float wall = centre.x + out * halfWidth;
            for (const Vector3& at : {Vector3{0, 0, 0}, Vector3{0, -0.5f, 0}, Vector3{0, 0, 0.5f}, Vector3{0, 0, -0.5f}})
                EXPECT_FALSE(Hidden(bodyPoints, tris, {wall, centre.y + at.y * radius, centre.z + at.z * radius}, out))
                    << name << " " << w << ": the body covers the wheel's side";
            for (const Vector3& p : bodyPoints) {
                const float across = std::hypot(p.y - centre.y, p.z - centre.z);
                const bool inside = across < radius - kWheelTolerance && std::fabs(p.x - centre.x) < halfWidth;
                ASSERT_FALSE(inside) << name << " " << w << ": the body reaches into the tyre";
            }
        }
    }
}

TEST(CarModels, EveryCommittedModelAndTextureLoads) {
    int models = 0, textures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() == ".glb") {
            std::string error;
            auto m = Model::LoadGlb(path, error);
            ASSERT_NE(m, nullptr) << path << ": " << error;
            EXPECT_GT(m->triangleCount(), 0) << path;
            EXPECT_FALSE(m->roots.empty()) << path;
            for (const auto& t : m->textures) EXPECT_TRUE(t->hasPixels()) << path;
            ++models;
        } else if (entry.path().extension() == ".png") {
            auto t = Texture::LoadFile(path);
            ASSERT_NE(t, nullptr) << path;
            EXPECT_GT(t->width(), 0) << path;
            ++textures;
        }
    }
    EXPECT_GE(models, 8 + 10);
    EXPECT_GE(textures, 10);
}

// A glTF binary made of one JSON chunk (no binary data).
std::vector<uint8_t> Glb(std::string json) {
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(0x46546C67);  // "glTF"
    u32(2);
    u32(static_cast<uint32_t>(12 + 8 + json.size()));
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    return out;
}

TEST(CarModels, AFileThatIsNoModelIsRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(Model::FromGlb({}, "empty", error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    const std::vector<uint8_t> junk{'g', 'l', 'T', 'F', 2, 0, 0, 0, 99, 0, 0, 0};
    EXPECT_EQ(Model::FromGlb(junk, "junk", error), nullptr);
    EXPECT_FALSE(error.empty());
    // A mesh whose positions point at data that is not there.
    error.clear();
    const std::string dangling = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
        "accessors":[{"bufferView":7,"componentType":5126,"count":3,"type":"VEC3"}]})";
    EXPECT_EQ(Model::FromGlb(Glb(dangling), "dangling", error), nullptr);
    EXPECT_FALSE(error.empty());
    // The smallest good file loads: a node without a mesh.
    error.clear();
    auto empty = Model::FromGlb(Glb(R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"Seat"}]})"),
                                "one node", error);
    ASSERT_NE(empty, nullptr) << error;
    EXPECT_EQ(empty->FindNode("Seat"), 0);
    // A committed model cut short is refused too, never read past its end.
    std::ifstream in(kAssets + "/Models/Cars/Kestrel.glb", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    bytes.resize(bytes.size() / 2);
    error.clear();
    EXPECT_EQ(Model::FromGlb(bytes, "half", error), nullptr);
}

}  // namespace
}  // namespace smk
