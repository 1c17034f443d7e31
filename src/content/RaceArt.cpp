/*
 * Builds race scenery out of procedural meshes. StartGate, SlotMarking and StartLine work out
 * sizes and places and leave the objects to Part, while Unlit and Checker supply the painted and
 * chequered surfaces. Part adds a mesh and a renderer but no collider, so the scenery is only for
 * looks. Heights count from the origin of the object passed in: the trigger's middle for a gate,
 * the road for a slot.
 */
#include "content/RaceArt.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Material.h"
#include "engine/resources/Texture.h"

namespace smk::RaceArt {

namespace {
constexpr float kPostSize = 0.5f;
constexpr float kPostRise = 1.6f;      // m the posts stand above the trigger's top
constexpr float kBannerHeight = 1.3f;
constexpr float kBannerDepth = 0.3f;
constexpr float kPaint = 0.012f;       // m the painted marks stand above the road
constexpr float kLineWidth = 0.22f;
constexpr float kSlotWidth = 2.8f;
constexpr float kSlotLength = 5.0f;
constexpr float kStartLineDepth = 1.6f;
constexpr int kCheckerCell = 8;        // pixels per square
constexpr Color kPostColour{0.85f, 0.12f, 0.1f, 1.0f};
constexpr Color kPaintColour{0.93f, 0.93f, 0.9f, 1.0f};
constexpr Color kPadColour{1.0f, 0.55f, 0.08f, 0.38f};

// Squares alternate by the parity of column plus row: pixel (8, 0) lies in cell 1 + 0 and is dark,
// (8, 8) in 1 + 1 and is white. Both counts must be at least 1, or the texture has no pixels.
std::shared_ptr<Texture> Checker(int across, int down) {
    auto t = std::make_shared<Texture>("RaceChecker", across * kCheckerCell, down * kCheckerCell);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            t->SetPixel(x, y, ((x / kCheckerCell + y / kCheckerCell) % 2 == 0) ? Color::white : Color(0.06f, 0.06f, 0.07f, 1));
    t->filter = TextureFilter::Point;
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Material> Unlit(Engine& e, const std::string& name, const Color& colour, std::shared_ptr<Texture> tex) {
    auto m = std::make_shared<Material>(StandardShaders::Of(e).unlit, name);
    m->SetColor("_Color", colour);
    if (tex) m->SetTexture("_MainTex", std::move(tex));
    m->SetVector("_MainTex_ST", {1.f, 1.f, 0.f, 0.f});
    return m;
}

GameObject* Part(Engine& e, GameObject* parent, const char* name, const Vector3& at, Mesh mesh,
                 std::shared_ptr<Material> material) {
    GameObject* g = e.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    g->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
    g->AddComponent<MeshRenderer>(Renderer::MaterialList{std::move(material)});
    return g;
}
}  // namespace

void StartGate(Engine& e, GameObject* gate, float width, float height, float depth) {
    // The origin is the trigger's centre, so the road is at -half. With a height of 4 the posts
    // are 5.6 tall and centred at 0.8, running from -2 to 3.6.
    const float half = height / 2, postHeight = height + kPostRise;
    const float x = width / 2 + kPostSize;
    auto post = StandardShaders::Of(e).Lit(kPostColour, "RaceGatePost");
    for (float side : {-1.0f, 1.0f})
        Part(e, gate, "RaceGatePost", {side * x, postHeight / 2 - half, 0}, ProceduralMesh::Box({kPostSize, postHeight, kPostSize}), post);
    // The banner: a chequered face on each side of a bar across the posts' tops.
    const float bannerY = postHeight - half - kBannerHeight / 2;
    // Two rows over the banner's height make squares of about 0.65 m, and the cast drops the
    // fraction so that whole squares fill the face: a width of 10 gives 15.4, so 15.
    const int squares = static_cast<int>(width / kBannerHeight * 2.0f);
    Part(e, gate, "RaceGateBanner", {0, bannerY, 0}, ProceduralMesh::Box({2 * x, kBannerHeight, kBannerDepth}),
         StandardShaders::Of(e).Lit(Color(0.08f, 0.08f, 0.09f, 1), "RaceGateBar"));
    auto flag = Unlit(e, "RaceGateFlag", Color::white, Checker(squares, 2));
    for (float side : {-1.0f, 1.0f}) {
        // Set 1 cm off the bar so that the two surfaces don't flicker through each other.
        GameObject* face = Part(e, gate, "RaceGateFlag", {0, bannerY, side * (kBannerDepth / 2 + 0.01f)},
                                ProceduralMesh::Plane(2 * x - kPostSize, kBannerHeight * 0.9f), flag);
        // The plane faces up: turned about x it faces along the road, one face each way.
        face->transform().SetLocalEulerAngles({side * 90.0f, 0, 0});
    }
    auto pad = std::make_shared<Material>(StandardShaders::Of(e).transparent, "RaceGatePad");
    pad->SetColor("_Color", kPadColour);
    // At 0.024 above the road the pad clears the slots' painted boxes, which reach 0.012 + 0.005 =
    // 0.017.
    Part(e, gate, "RaceGatePad", {0, -half + kPaint * 2, 0}, ProceduralMesh::Plane(width, depth), pad);
}

void SlotMarking(Engine& e, GameObject* slot) {
    auto paint = Unlit(e, "RaceGridPaint", kPaintColour, nullptr);
    const float y = kPaint;
    Part(e, slot, "RaceSlotFront", {0, y, kSlotLength / 2}, ProceduralMesh::Box({kSlotWidth, 0.01f, kLineWidth}), paint);
    // The sides are 3 m long and centred 1.5 m behind the front line, from 2.5 back to -0.5, so
    // the bracket is open at the rear.
    for (float side : {-1.0f, 1.0f})
        Part(e, slot, "RaceSlotSide", {side * kSlotWidth / 2, y, kSlotLength / 2 - kSlotLength * 0.3f},
             ProceduralMesh::Box({kLineWidth, 0.01f, kSlotLength * 0.6f}), paint);
}

void StartLine(Engine& e, GameObject* parent, const Vector3& at, float yawDegrees, float width) {
    GameObject* line = e.CreateObject("RaceStartLine", parent);
    line->transform().SetPosition(at + Vector3::up * kPaint);
    line->transform().SetEulerAngles({0, yawDegrees, 0});
    // Two rows over the depth of 1.6 make squares 0.8 deep; a width of 10 gives 12 columns of
    // 0.83.
    const int squares = static_cast<int>(width / (kStartLineDepth / 2));
    auto chequer = Unlit(e, "RaceStartLine", Color::white, Checker(squares, 2));
    Part(e, line, "RaceStartLineFace", Vector3::zero, ProceduralMesh::Plane(width, kStartLineDepth), chequer);
}

}  // namespace smk::RaceArt
