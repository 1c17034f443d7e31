/*
 * Makes effects and pictures in code: particle systems set up from a BurstLook, a stack of coin
 * meshes, and textures computed pixel by pixel. The textures clamp at their borders, so filtering
 * there does not pick up colour from the opposite side. CoinIcon draws through DrawCoin, which
 * blends over what the texture already holds, so the clearing and the order of the coins matter.
 */
#include "content/BreakableArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/resources/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Texture.h"

namespace smk::breakable_art {

namespace {
constexpr int kCoinSegments = 24;
constexpr float kCoinRadius = 0.16f;
constexpr float kCoinThickness = 0.035f;
constexpr Color kGoldRim{0.72f, 0.5f, 0.08f, 1.0f};

float Edge(float distance, float softness) { return std::clamp(0.5f - distance / softness, 0.0f, 1.0f); }

// One coin of the icon seen a little from above: an ellipse of gold with a darker rim below it.
void DrawCoin(Texture& t, float cx, float cy, float rx, float ry, float thick) {
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            // Dividing by the radii turns the ellipse into a unit circle. `top` is measured from
            // the centre of the upper face, `side` from the same ellipse moved `thick` pixels
            // down.
            const float px = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float top = (static_cast<float>(y) + 0.5f - cy) / ry;
            const float side = (static_cast<float>(y) + 0.5f - cy - thick) / ry;
            const float dTop = std::sqrt(px * px + top * top) - 1.0f;
            const float dSide = std::sqrt(px * px + side * side) - 1.0f;
            // The strip between the two centre lines. Without it, notches would show at the left
            // and right ends, where neither ellipse reaches.
            const bool band = std::fabs(px) <= 1.0f && top >= 0.0f && side <= 0.0f;
            // Distances go back to pixels by rx alone, which fits the left and right ends; along
            // the flatter top and bottom the soft edge comes out narrower.
            const float aSide = std::max(Edge(dSide * rx, 1.5f), band ? 1.0f : 0.0f);
            const float aTop = Edge(dTop * rx, 1.5f);
            if (aSide <= 0.0f && aTop <= 0.0f) continue;
            // Brightness falls from 1 at the face's far edge (`top` -1) to 0.85 at its near edge
            // (`top` 1). The next line dims the middle, which leaves a brighter ring around it.
            const float shine = 0.85f + 0.15f * (1.0f - (top + 1.0f) * 0.5f);
            const float inner = std::sqrt(px * px + top * top) < 0.78f ? 0.92f : 1.0f;
            Color c = aTop > 0.0f ? Color(kGold.r * shine * inner, kGold.g * shine * inner, kGold.b, 1.0f) : kGoldRim;
            const float a = std::max(aTop, aSide);
            const Color under = t.GetPixel(x, y);
            // Alpha keeps the larger value, so the soft edge of an upper coin does not make the
            // coin below it see-through.
            c = Color(c.r * a + under.r * (1 - a), c.g * a + under.g * (1 - a), c.b * a + under.b * (1 - a),
                      std::max(under.a, a));
            t.SetPixel(x, y, c);
        }
    }
}
}  // namespace

ParticleSystem* Burst(Engine& e, GameObject* parent, const std::string& name, const Vector3& at, const BurstLook& look,
                      std::shared_ptr<Texture> sprite) {
    GameObject* g = e.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    g->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // its forward points up
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = look.loop;
    ps->main.duration = look.duration;
    ps->main.startLifetime = MinMaxCurve(look.lifeMin, look.lifeMax);
    ps->main.startSpeed = MinMaxCurve(look.speedMin, look.speedMax);
    ps->main.startSize = MinMaxCurve(look.sizeMin, look.sizeMax);
    ps->main.startColor = look.color;
    ps->main.gravityModifier = look.gravity;
    // No more than rate times the longest life can be alive at once, so this leaves room for all
    // of them. The default look gives 300 * 1.2 + 8 = 368.
    ps->main.maxParticles = static_cast<int>(look.rate * std::max(look.duration, look.lifeMax)) + 8;
    ps->emission.rateOverTime = MinMaxCurve(look.rate);
    ps->shape.angle = look.coneAngle;
    const StandardShaders& shaders = StandardShaders::Of(e);
    ps->material = std::make_shared<Material>(look.glow ? shaders.particleAdditive : shaders.particle, name);
    // The particles carry the colour (startColor); the material only lends them its shape.
    ps->material->SetColor("_Color", Color::white);
    if (sprite) ps->material->SetTexture("_MainTex", std::move(sprite));
    return ps;
}

std::shared_ptr<Texture> SoftPuff(int size) {
    auto t = std::make_shared<Texture>("SoftPuff", size, size);
    t->wrap = TextureWrap::Clamp;
    const float half = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // Distances pass 1 in the corners, so the clamp keeps them fully clear. The smoothstep
            // below flattens the fall at the centre and the rim: k 0.5 stays 0.5, k 0.25 becomes
            // about 0.16.
            const float k = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, k * k * (3.0f - 2.0f * k)));
        }
    }
    return t;
}

void AddCoinStack(Engine& e, GameObject* parent, float height) {
    // All coins of the stack share this mesh and the material below, so a change to either shows
    // on every coin.
    auto coin = std::make_shared<Mesh>(ProceduralMesh::Cylinder(kCoinRadius, kCoinThickness, kCoinSegments));
    auto gold = StandardShaders::Of(e).Lit(kGold, "Coin");
    // Rounds down to whole coins but makes at least one: a height of 0.2 gives 5 coins, 0.175 m
    // tall.
    const int count = std::max(1, static_cast<int>(height / kCoinThickness));
    for (int i = 0; i < count; ++i) {
        GameObject* g = e.CreateObject("Coin", parent);
        // A slightly untidy stack: each coin a little off the one below.
        const float wobble = 0.012f * std::sin(static_cast<float>(i) * 2.3f);
        // The added half places each coin by its centre, so coin 0 rests on the parent's origin
        // and each next one starts where the last ends.
        g->transform().SetLocalPosition({wobble, kCoinThickness * (static_cast<float>(i) + 0.5f), -wobble});
        g->AddComponent<MeshFilter>(coin);
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(gold);
    }
}

std::shared_ptr<Texture> CoinIcon(int size) {
    auto t = std::make_shared<Texture>("CoinIcon", size, size);
    t->Fill(Color::clear);
    t->wrap = TextureWrap::Clamp;
    const float s = static_cast<float>(size);
    // At size 128 the coins are 38.4 by 15.36 pixels in radius and their centres climb from y
    // 97.28 to 47.36, so the stack spans about 32 to 122 and stays inside the picture.
    const float rx = s * 0.3f, ry = s * 0.12f, thick = s * 0.07f;
    // From the bottom of the stack up, so each coin covers the one below.
    for (int i = 0; i < 4; ++i) DrawCoin(*t, s * 0.5f, s * (0.76f - 0.13f * static_cast<float>(i)), rx, ry, thick);
    return t;
}

std::shared_ptr<Texture> ButtonFace(int width, int height) {
    auto t = std::make_shared<Texture>("BoxButtonFace", width, height);
    t->wrap = TextureWrap::Clamp;
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 lets the last row reach exactly 1, and needs a height of at least
        // 2.
        const float k = static_cast<float>(y) / static_cast<float>(height - 1);  // 0 at the top
        const Color c(1.0f, 0.86f - 0.22f * k, 0.3f - 0.2f * k, 1.0f);
        for (int x = 0; x < width; ++x) {
            const bool rim = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            t->SetPixel(x, y, rim ? Color(0.75f, 0.45f, 0.05f, 1.0f) : c);
        }
    }
    return t;
}

}  // namespace smk::breakable_art
