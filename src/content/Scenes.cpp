/*
 * Registers the game's scenes and builds the demo scene: a car on a square circuit with ground,
 * scenery, lighting, a chase camera and a title. BuildDemo makes the track and car objects first
 * and hangs the road, scenery and car parts beneath them. Many small shapes are appended into a
 * few meshes, where the index given to Append selects the entry of the material list that draws
 * the shape. The order of the build calls matters: SunAndSky renders the sky probe and stores its
 * cube in the render settings, and Scenery is handed that cube for the buildings, so it has to
 * come later.
 */
#include "content/Scenes.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/DemoTour.h"
#include "content/BootScene.h"
#include "content/CarTemplates.h"
#include "content/DrivingScene.h"
#include "content/MenuScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Projector.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace smk {

namespace {

// ---- what the demo drive looks like on the desktop: ground, road, props, the car, sun and sky ----
// Shader names and properties are the desktop renderer's (docs/desktop.md).
namespace look {
constexpr int kCarLayer = 8;  // the car's own parts, which its blob shadow does not fall on
constexpr float kGroundSize = 1400.f;
// Has to stay equal to kHalf in BuildDemo, which places the way points; changing one alone takes
// the car off the painted road.
constexpr float kRoadHalf = 50.f;      // the circuit's way points run along this square
constexpr float kRoadWidth = 12.f;
constexpr float kWheelRadius = 0.36f;
constexpr int kTextureSize = 64;

using Props = std::vector<ShaderProperty>;
std::shared_ptr<Shader> StandardShader() {
    return std::make_shared<Shader>("Smokeline/Standard",
                                    Props{{"_Color", PropertyType::Color}, {"_MainTex", PropertyType::Texture},
                                          {"_MainTex_ST", PropertyType::Vector}, {"_EmissionMap", PropertyType::Texture},
                                          {"_EmissionColor", PropertyType::Color}, {"_Cube", PropertyType::Cube},
                                          {"_Glossiness", PropertyType::Float}, {"_ReflectionStrength", PropertyType::Float}});
}
std::shared_ptr<Shader> PaintShader() {
    // CarBody sets the colours, flakes and reflection values but leaves the damage and dirt
    // properties alone, so those keep the material's defaults.
    Props p;
    for (const char* c : {"_Color", "_SpecColor", "_ReflectionColor"}) p.push_back({c, PropertyType::Color});
    for (const char* f : {"_Opaque", "_Shininess", "_MetallicReflection", "_MetallicReflectionConverter",
                          "_FlakeTexDimension", "_DamageIntensity", "_DirtIntensity"})
        p.push_back({f, PropertyType::Float});
    for (const char* t : {"_FlakeTex", "_DamageTex", "_DirtMap", "_DirtTex"}) p.push_back({t, PropertyType::Texture});
    p.push_back({"_Cube", PropertyType::Cube});
    return std::make_shared<Shader>("Smokeline/CarPaint", p);
}

// A repeatable speckle: each texel a shade between two colours (never the engine's random numbers).
std::shared_ptr<Texture> Speckle(const char* name, const Color& a, const Color& b, uint32_t seed) {
    auto t = std::make_shared<Texture>(name, kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Hashes the texel's coordinates with the seed, so the same seed gives the same
            // picture on each run; the unsigned products wrap by definition. With seed 7, texel
            // (0, 0) ends at h = 328948647, whose bits 8 to 15 hold 91, and so lies 91/255, about
            // 36%, of the way from a to b.
            uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed;
            h = (h ^ (h >> 13)) * 1274126177u;
            t->SetPixel(x, y, Color::Lerp(a, b, static_cast<float>((h >> 8) & 0xFF) / 255.f));
        }
    return t;
}

std::shared_ptr<Material> Lit(const std::shared_ptr<Shader>& shader, const Color& c, float gloss,
                              std::shared_ptr<Texture> tex = nullptr, float tiling = 1.f) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", gloss);
    if (tex) m->SetTexture("_MainTex", std::move(tex));
    // The first two numbers are the tiling and the last two the offset. Tiling stays 1 where the
    // mesh's own uvs already repeat, as those from Strip do.
    m->SetVector("_MainTex_ST", {tiling, tiling, 0.f, 0.f});
    return m;
}

// Takes the mesh by value, so the caller's copy keeps its colours. Colours stored per vertex let
// trunks, leaves and cones share one mesh and one white material.
Mesh Colored(Mesh m, const Color& c) {
    m.SetColors(std::vector<Color>(static_cast<size_t>(m.vertexCount()), c));
    return m;
}

// A flat strip of road or ground with its uvs repeating once every `tile` metres.
Mesh Strip(float width, float depth, float tile) {
    Mesh m = ProceduralMesh::Plane(width, depth);
    std::vector<Vector2> uv = m.uv();
    // Scales uvs that run from 0 to 1 across the plane: a 112 m strip with a tile of 2 m ends at
    // 56, so the texture repeats 56 times and keeps its size on strips of different lengths.
    for (Vector2& p : uv) p = {p.x * width / tile, p.y * depth / tile};
    m.SetUVs(std::move(uv));
    return m;
}

// The order of `materials` has to follow the indices used when the mesh was put together. The
// object is returned so that callers can still place it or change its renderer.
GameObject* Drawn(Engine& e, const char* name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                  Renderer::MaterialList materials) {
    GameObject* g = e.CreateObject(name, parent);
    g->AddComponent<MeshFilter>(std::move(mesh));
    g->AddComponent<MeshRenderer>(std::move(materials));
    return g;
}

void Road(Engine& e, GameObject* track, const std::shared_ptr<Shader>& lit) {
    auto mesh = std::make_shared<Mesh>("Road");
    // The road runs from 44 m to 56 m from the centre on each side.
    const float outer = kRoadHalf + kRoadWidth / 2, inner = kRoadHalf - kRoadWidth / 2;
    const Color white(0.92f, 0.92f, 0.9f);
    for (float side : {-1.f, 1.f}) {
        // This pair of strips takes the full 112 m including the corners, and the other pair only
        // the 88 m between them. Laying the corners twice would put two surfaces at the same
        // height, which flicker.
        mesh->Append(Colored(Strip(2 * outer, kRoadWidth, 2.f), Color::white), {0, 0.02f, side * kRoadHalf});
        mesh->Append(Colored(Strip(kRoadWidth, 2 * inner, 2.f), Color::white), {side * kRoadHalf, 0.02f, 0});
        // Edge lines lie 0.4 m inside each border, at 44.4 m and 55.6 m. They sit 1 cm above the
        // asphalt, itself 2 cm above the ground, so that no two layers share a depth; index 1
        // gives them the plain white material instead of the asphalt.
        for (float edge : {inner + 0.4f, outer - 0.4f}) {
            mesh->Append(Colored(Strip(2 * edge, 0.25f, 1.f), white), {0, 0.03f, side * edge}, Quaternion::identity,
                         Vector3::one, 1);
            mesh->Append(Colored(Strip(0.25f, 2 * edge, 1.f), white), {side * edge, 0.03f, 0}, Quaternion::identity,
                         Vector3::one, 1);
        }
    }
    auto asphalt = Lit(lit, Color::white, 0.35f, Speckle("Asphalt", {0.19f, 0.19f, 0.2f}, {0.25f, 0.25f, 0.26f}, 7u));
    Drawn(e, "Road", track, mesh, {asphalt, Lit(lit, Color::white, 0.2f)})->GetComponent<MeshRenderer>()->shadowCastingMode =
        ShadowCastingMode::Off;
}

// Trees in the infield and round the outside, traffic cones at the corners, blocks of flats beyond.
void Scenery(Engine& e, GameObject* track, const std::shared_ptr<Shader>& lit, const std::shared_ptr<CubeTexture>& sky) {
    auto props = std::make_shared<Mesh>("Props");
    const Mesh trunk = Colored(ProceduralMesh::Cylinder(0.25f, 2.4f, 6), {0.36f, 0.25f, 0.16f});
    const Mesh cone = Colored(ProceduralMesh::Cylinder(0.18f, 0.7f, 8), {1.f, 0.45f, 0.05f});
    for (int i = 0; i < 56; ++i) {
        // Turning by about 137.5 degrees per tree, the golden angle, spreads them without visible
        // rows. The first 20 stand at radii from 8 m to 36.5 m, inside the road's inner edge at 44
        // m; the others take radii from 70 m to 102 m.
        const float a = static_cast<float>(i) * 2.39996f, r = i < 20 ? 8.f + 1.5f * static_cast<float>(i) : 70.f + 2.f * static_cast<float>(i % 17);
        const Vector3 at(std::cos(a) * r, 0, std::sin(a) * r);
        const float size = 1.6f + 0.3f * static_cast<float>(i % 4);
        const Color leaf = Color::Lerp({0.18f, 0.42f, 0.14f}, {0.35f, 0.55f, 0.18f}, static_cast<float>(i % 5) / 4.f);
        props->Append(trunk, at + Vector3(0, 1.2f, 0));
        // The crown's centre is less than its radius above the 2.4 m trunk, so the two overlap
        // without a gap: for size 2.5 the centre is at 4.4 m and the underside at 1.9 m.
        props->Append(Colored(ProceduralMesh::Sphere(size, 8, 5), leaf), at + Vector3(0, 2.4f + size * 0.8f, 0));
    }
    // Three cones stand on a diagonal across each inner corner, at (42, 45), (43.5, 43.5) and (45,
    // 42) with the signs of that corner.
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f})
            for (int k = 0; k < 3; ++k)
                props->Append(cone, {x * (kRoadHalf - 8.f + 1.5f * k), 0.35f, z * (kRoadHalf - 8.f + 1.5f * (2 - k))});
    Drawn(e, "Props", track, props, {Lit(lit, Color::white, 0.1f)});

    auto blocks = std::make_shared<Mesh>("Buildings");
    for (int i = 0; i < 18; ++i) {
        const float a = static_cast<float>(i) / 18.f * 6.2831853f, r = 150.f + 25.f * static_cast<float>(i % 3);
        // Multiplying by 7 before taking the remainder mixes the heights: the first five blocks
        // are 10, 24, 38, 17 and 31 m tall, not a rising staircase.
        const Vector3 size(18.f + 4.f * static_cast<float>(i % 4), 10.f + 7.f * static_cast<float>((i * 7) % 5), 16.f);
        const Color c = Color::Lerp({0.62f, 0.56f, 0.5f}, {0.45f, 0.5f, 0.58f}, static_cast<float>(i % 3) / 2.f);
        // Half the height as y stands the block on the ground, and the yaw of -a turns its local x
        // axis away from the centre, so the blocks follow the ring.
        blocks->Append(Colored(ProceduralMesh::Box(size), c), {std::cos(a) * r, size.y / 2, std::sin(a) * r},
                       Quaternion::Euler(0, -a * 57.29578f, 0));
    }
    auto concrete = Lit(lit, Color::white, 0.2f);
    concrete->SetCube("_Cube", sky);
    concrete->SetFloat("_ReflectionStrength", 0.12f);
    Drawn(e, "Buildings", track, blocks, {concrete});
}

void CarBody(Engine& e, GameObject* car, const std::shared_ptr<Shader>& lit) {
    // The last argument of each Append is an index into the material list at the end: 0 paint, 1
    // glass, 2 dark trim, 3 head lamps, 4 tail lamps. A part added with a new index needs a
    // material at that place in the list.
    auto body = std::make_shared<Mesh>("DemoCarBody");
    const Mesh box = ProceduralMesh::Box();
    const float y = kWheelRadius;  // chassis floor height above the road
    body->Append(box, {0, y + 0.3f, 0}, Quaternion::identity, {1.84f, 0.5f, 4.2f}, 0);
    body->Append(box, {0, y + 1.02f, -0.3f}, Quaternion::identity, {1.46f, 0.07f, 1.8f}, 0);
    // The glass is slightly larger than the dark cabin box inside it on every side, so the two
    // never share a face and the cabin shows through.
    body->Append(box, {0, y + 0.77f, -0.25f}, Quaternion::identity, {1.6f, 0.44f, 2.0f}, 1);
    body->Append(box, {0, y + 0.74f, -0.25f}, Quaternion::identity, {1.5f, 0.36f, 1.9f}, 2);  // the dark cabin
    body->Append(box, {0, y + 0.72f, -1.98f}, Quaternion::identity, {1.76f, 0.05f, 0.34f}, 2);
    for (float x : {-0.6f, 0.6f}) body->Append(box, {x, y + 0.62f, -1.98f}, Quaternion::identity, {0.06f, 0.16f, 0.12f}, 2);
    for (float z : {-2.12f, 2.12f}) body->Append(box, {0, y + 0.12f, z}, Quaternion::identity, {1.9f, 0.22f, 0.16f}, 2);
    for (float x : {-0.62f, 0.62f}) {
        body->Append(box, {x, y + 0.42f, 2.1f}, Quaternion::identity, {0.36f, 0.12f, 0.04f}, 3);
        body->Append(box, {x, y + 0.44f, -2.1f}, Quaternion::identity, {0.4f, 0.1f, 0.04f}, 4);
    }
    auto paint = std::make_shared<Material>(PaintShader(), "DemoPaint");
    paint->SetColor("_Color", {0.86f, 0.1f, 0.04f});
    paint->SetColor("_SpecColor", Color::white);
    paint->SetColor("_ReflectionColor", Color::white);
    paint->SetFloat("_Opaque", 0.8f);
    paint->SetFloat("_Shininess", 0.055f);
    paint->SetFloat("_MetallicReflection", 0.45f);
    paint->SetFloat("_MetallicReflectionConverter", 1.f);
    paint->SetTexture("_FlakeTex", Speckle("Flakes", Color::black, Color::white, 11u));
    paint->SetFloat("_FlakeTexDimension", 10.f);
    auto glass = std::make_shared<Material>(
        std::make_shared<Shader>("Smokeline/Glass", Props{{"_Color", PropertyType::Color}, {"_isMainGlass", PropertyType::Float},
                                                          {"_Cube", PropertyType::Cube}}));
    glass->SetColor("_Color", {0.03f, 0.04f, 0.06f, 0.82f});
    glass->SetFloat("_isMainGlass", 1.f);
    // A later queue than the solid parts, so that the cabin is already drawn when the glass, with
    // alpha 0.82, is blended over it.
    glass->renderQueue = 3000;
    auto lamp = [&](const Color& c) {
        auto m = Lit(lit, c, 0.5f);
        m->SetTexture("_EmissionMap", std::make_shared<Texture>("Lamp", 1, 1));
        m->SetColor("_EmissionColor", c);
        return m;
    };
    Drawn(e, "Body", car, body, {paint, glass, Lit(lit, {0.05f, 0.05f, 0.06f}, 0.3f), lamp({1.f, 0.95f, 0.85f}),
                                 lamp({0.9f, 0.05f, 0.02f})});
}

// Four wheels (tyre and rim) and the blob shadow under the car, thrown straight down.
void Wheels(Engine& e, GameObject* car, const std::shared_ptr<Shader>& lit) {
    auto wheel = std::make_shared<Mesh>("DemoWheel");
    // The cylinder stands upright, so a quarter turn about z lays it along the axle. The rim is
    // 0.28 m wide against the tyre's 0.26 m and sticks out 1 cm on each side; otherwise the tyre
    // would hide it.
    wheel->Append(ProceduralMesh::Cylinder(kWheelRadius, 0.26f, 16), Vector3::zero, Quaternion::Euler(0, 0, 90), Vector3::one, 0);
    wheel->Append(ProceduralMesh::Cylinder(0.24f, 0.28f, 10), Vector3::zero, Quaternion::Euler(0, 0, 90), Vector3::one, 1);
    auto rim = std::make_shared<Material>(
        std::make_shared<Shader>("Smokeline/Rim", Props{{"_RimColor", PropertyType::Color}, {"_Cube", PropertyType::Cube}}));
    rim->SetColor("_RimColor", {0.7f, 0.72f, 0.76f});
    auto tyre = Lit(lit, {0.06f, 0.06f, 0.06f}, 0.1f);
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = Drawn(e, names[i], car, wheel, {tyre, rim});
        // Follows the order of `names`: even indices are left, and the first two are front wheels.
        // The centre is one radius up, so the tyre just touches the road.
        w->transform().SetLocalPosition({i % 2 ? 0.86f : -0.86f, kWheelRadius, i < 2 ? 1.35f : -1.3f});
    }
    // Has to run after the body and wheels are attached, since it only reaches objects that exist
    // now. The shadow projector and the camera are added later and stay off this layer.
    car->SetLayerRecursively(kCarLayer);

    GameObject* blob = e.CreateObject("ShadowProjector", car);
    blob->transform().SetLocalPosition({0, 3.f, 0});
    blob->transform().SetLocalEulerAngles({90, 0, 0});
    auto* projector = blob->AddComponent<Projector>();
    projector->orthographic = true;
    // Read as a half height with a width ratio, this covers 2.16 m by 4.8 m, a little more than
    // the 1.84 m by 4.2 m body. From 3 m up, the far plane at 4 m reaches 1 m below the road.
    projector->orthographicSize = 2.4f;
    projector->aspectRatio = 0.45f;
    projector->farClipPlane = 4.f;
    projector->ignoreLayers = 1u << kCarLayer;
    projector->material = std::make_shared<Material>(std::make_shared<Shader>(
        "Smokeline/ProjectorShadow", Props{{"_Color", PropertyType::Color}, {"_ShadowTex", PropertyType::Texture}}));
    projector->material->SetColor("_Color", {0.f, 0.f, 0.f, 0.45f});
}

// Sun, sky, fog and the sky's reflection for shiny paint.
void SunAndSky(Engine& e, GameObject* track) {
    GameObject* sunObj = e.CreateObject("Sun");
    sunObj->transform().SetEulerAngles({42, -35, 0});
    auto* sun = sunObj->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = {1.f, 0.95f, 0.86f};
    sun->intensity = 1.0f;
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 0.8f;
    sun->shadowResolution = LightShadowResolution::High;

    RenderSettings& rs = RenderSettings::Of(e);
    rs.sun = sun;
    rs.ambientMode = AmbientMode::Trilight;
    rs.ambientSkyColor = {0.5f, 0.58f, 0.72f};
    rs.ambientEquatorColor = {0.45f, 0.46f, 0.46f};
    rs.ambientGroundColor = {0.28f, 0.26f, 0.22f};
    rs.fog = true;
    rs.fogColor = {0.74f, 0.81f, 0.9f};
    rs.fogStartDistance = 40.f;
    rs.fogEndDistance = 560.f;
    auto sky = std::make_shared<Material>(std::make_shared<Shader>(
        "Smokeline/Sky", Props{{"_SkyColor", PropertyType::Color}, {"_HorizonColor", PropertyType::Color},
                               {"_GroundColor", PropertyType::Color}, {"_CloudsDensity", PropertyType::Float},
                               {"_CloudsScale", PropertyType::Float}, {"_timeScale", PropertyType::Float}}));
    sky->SetColor("_SkyColor", {0.17f, 0.4f, 0.8f});
    sky->SetColor("_HorizonColor", {0.74f, 0.83f, 0.93f});
    sky->SetColor("_GroundColor", {0.42f, 0.44f, 0.4f});
    sky->SetFloat("_CloudsDensity", 0.4f);
    sky->SetFloat("_CloudsScale", 2.2f);
    sky->SetFloat("_timeScale", 0.0028f);
    // The sky has to be in the render settings before the probe renders below, or the reflection
    // would be taken without it. The trees and buildings do not exist yet at that point, so they
    // are not in the cube.
    rs.skybox = sky;

    GameObject* probeObj = e.CreateObject("SkyProbe", track);
    probeObj->transform().SetPosition({0, 2.f, 0});
    auto* probe = probeObj->AddComponent<ReflectionProbe>();
    probe->RenderProbe();
    rs.defaultReflectionMode = DefaultReflectionMode::Custom;
    rs.customReflection = probe->texture();
}

// The chase camera (riding with the car) and a title in the corner.
void CameraAndHud(Engine& e, GameObject* car) {
    GameObject* camObj = e.CreateObject("MainCamera", car);
    camObj->SetTag(Camera::kMainCameraTag);
    // From 2.5 m up and tilted 11 degrees down, the view's centre meets the road about 12.9 m
    // ahead of the camera, some 6 m in front of the car's middle.
    camObj->transform().SetLocalPosition({0, 2.5f, -6.8f});
    camObj->transform().SetLocalEulerAngles({11, 0, 0});
    // Reaches past the fog's end at 560 m, so whatever the far plane cuts off is already lost in
    // the fog.
    camObj->AddComponent<Camera>()->farClipPlane = 900.f;
    camObj->AddComponent<AudioListener>();

    GameObject* hud = e.CreateObject("Hud");
    hud->AddComponent<Canvas>();
    GameObject* panel = e.CreateObject("HudPanel", hud);
    RectTransform::Of(*panel).Place({0, 1}, {0, 1}, {36, -36}, {620, 128});
    panel->AddComponent<Image>()->color = {0.03f, 0.05f, 0.09f, 0.55f};
    auto label = [&](const char* name, const char* text, int size, float y) {
        GameObject* g = e.CreateObject(name, panel);
        // Each box is 1.3 times the font size high. The title takes 62.4 units from -12 and ends
        // at -74.4, just above the hint at -80; a larger title needs the hint moved down.
        RectTransform::Of(*g).Place({0, 1}, {0, 1}, {24, y}, {580, size * 1.3f});
        auto* t = g->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
    };
    label("HudTitle", "SMOKELINE", 48, -12);
    label("HudHint", "Demo drive \u00b7 arrows or WASD, Space handbrake", 22, -80);
}
}  // namespace look

// A square circuit of 400 m with rounded corners, driven by the demo car.
void BuildDemo(Engine& e) {
    GameObject* track = e.CreateObject("Circuit");
    GameObject* car = e.CreateObject("DemoCar", track);
    auto* tour = car->AddComponent<DemoTour>();
    constexpr float kHalf = 50.f;
    constexpr float kCut = 10.f;
    // Two way points per corner, each 10 m short of it, cut the corner with a piece of about 14.1
    // m between straights of 80 m. They are listed in order round the circuit, so swapping entries
    // would send the path across the infield.
    tour->wayPoints = {{-kHalf + kCut, 0, -kHalf}, {kHalf - kCut, 0, -kHalf}, {kHalf, 0, -kHalf + kCut},
                       {kHalf, 0, kHalf - kCut},   {kHalf - kCut, 0, kHalf},  {-kHalf + kCut, 0, kHalf},
                       {-kHalf, 0, kHalf - kCut},  {-kHalf, 0, -kHalf + kCut}};
    tour->speed = 25.f;

    auto lit = look::StandardShader();
    look::Drawn(e, "Ground", track, std::make_shared<Mesh>(look::Strip(look::kGroundSize, look::kGroundSize, 6.f)),
                {look::Lit(lit, Color::white, 0.05f, look::Speckle("Grass", {0.24f, 0.4f, 0.14f}, {0.33f, 0.5f, 0.18f}, 3u))})
        ->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    look::Road(e, track, lit);
    look::CarBody(e, car, lit);
    look::Wheels(e, car, lit);
    look::SunAndSky(e, track);
    look::CameraAndHud(e, car);
    look::Scenery(e, track, lit, RenderSettings::Of(e).customReflection);
}
}  // namespace

// Only hands BuildDemo over as the demo scene's builder; none of the demo's objects are made here.
void RegisterScenes(Engine& engine) {
    CarTemplates::Register(engine);
    RegisterBootAndLobbyScenes(engine);
    RegisterMenuScene(engine);
    RegisterDrivingScenes(engine);
    engine.scenes().Register(scenes::kDemo, scenes::kDemoIndex, BuildDemo);
}

}  // namespace smk
