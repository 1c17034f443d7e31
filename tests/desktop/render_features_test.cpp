// The renderer's features one by one, each in a small scene of its own: lit faces the right way
// round, the sky, fog, sun shadows, projectors, particles, reflection probes, camera target
// textures and the render scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GlTestWindow.h"
#include "desktop/GlRenderer.h"
#include "desktop/ShaderCatalog.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Projector.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace smk {
namespace {

using testing::kHeight;
using testing::kWidth;
using testing::MeanColor;

// Builds a small scene for a feature, draws it and checks colours or contrast in the picture
// against what the scene should give. Stage holds what the tests share: an engine, a renderer at
// high quality, a main camera over a dark grey background and a sun shining straight down. A test
// adds shapes, aims the camera and calls Shot, then often changes one thing and shoots again, so
// that the two pictures isolate the feature. Many checks read the 40-pixel square in the middle of
// the screen, so the object under test has to cover it.
const Rect kCentre(kWidth / 2.0f - 20, kHeight / 2.0f - 20, 40, 40);

// The renderer is declared after the engine, so it is destroyed first, while the engine and its
// log still exist.
struct Stage {
    Engine engine{EngineOptions{1, false}};
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;
    Light* sun = nullptr;

    Stage() {
        renderer = std::make_unique<GlRenderer>(engine.log());
        // Each feature at the level that draws all of it; render_quality_test checks the levels.
        renderer->SetQuality(QualityLevel::High);
        RenderRegistry::Of(engine).SetScreenSize(kWidth, kHeight);
        EventSystem::Of(engine).SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        GameObject* cam = engine.CreateObject("Cam");
        cam->SetTag(Camera::kMainCameraTag);
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        // This grey of 0.1 is the value the tests expect where nothing is drawn.
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1.f};
        GameObject* s = engine.CreateObject("Sun");
        s->transform().SetEulerAngles({90, 0, 0});  // straight down
        sun = s->AddComponent<Light>();
        sun->type = LightType::Directional;
        RenderSettings::Of(engine).ambientSkyColor = {0.2f, 0.2f, 0.2f, 1.f};
    }
    std::shared_ptr<Material> Mat(MaterialKind kind, const Color& c) {
        auto m = std::make_shared<Material>(ShaderCatalog::MakeShader(kind));
        // Kinds differ in which colour they have, so only those present are set; that lets one
        // call serve each MaterialKind.
        if (m->HasProperty("_Color")) m->SetColor("_Color", c);
        if (m->HasProperty("_RimColor")) m->SetColor("_RimColor", c);
        return m;
    }
    GameObject* Shape(const char* name, Mesh mesh, std::shared_ptr<Material> m, const Vector3& at) {
        GameObject* g = engine.CreateObject(name);
        g->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
        g->AddComponent<MeshRenderer>(Renderer::MaterialList{std::move(m)});
        g->transform().SetPosition(at);
        return g;
    }
    // For a view from above, callers move the eye 0.01 off the vertical, because a view direction
    // parallel to the up axis leaves the camera's roll undefined.
    void LookAt(const Vector3& from, const Vector3& target) {
        camera->transform().SetPosition(from);
        camera->transform().LookAt(target);
    }
    std::shared_ptr<Texture> Shot() {
        // A step of 1/60 s runs before drawing, so the engine sees the test's changes first and
        // two shots are a frame apart.
        engine.Step(1, 1.0 / 60);
        renderer->RenderFrame(engine, kWidth, kHeight);
        return renderer->ReadScreen(kWidth, kHeight);
    }
};

// The window comes before the Stage because the renderer needs its GL context, and as locals are
// destroyed in reverse order it also outlives the renderer. Tests name the Stage themselves.
#define STAGE(s)                      \
    testing::GlTestWindow window_;    \
    SMK_REQUIRE_WINDOW(window_);      \
    Stage s

TEST(RenderFeatures, ALitBoxShowsItsOutsideAndIsLitFromTheSun) {
    STAGE(s);
    s.Shape("Box", ProceduralMesh::Box({2, 2, 2}), s.Mat(MaterialKind::Standard, Color::white), Vector3::zero);
    // From above the sunlit top shows; the camera inside the box would see nothing (back faces culled).
    s.LookAt({0, 6, -0.01f}, Vector3::zero);
    const Color top = MeanColor(*s.Shot(), kCentre);
    EXPECT_GT(top.r, 0.8f);
    s.LookAt({0, 0, -6}, Vector3::zero);
    const Color side = MeanColor(*s.Shot(), kCentre);
    EXPECT_LT(side.r, top.r - 0.3f) << "a face turned from the sun gets only the ambient light";
    // Above the background's 0.1, so the box itself is what was read, not a gap.
    EXPECT_GT(side.r, 0.12f);
    s.LookAt({0, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(MeanColor(*s.Shot(), kCentre).r, 0.1f, 0.02f) << "inside the box only its back faces are there";
}

TEST(RenderFeatures, TheSkyIsAGradientWithTheSunInIt) {
    STAGE(s);
    s.camera->clearFlags = CameraClearFlags::Skybox;
    auto sky = s.Mat(MaterialKind::Sky, Color::white);
    sky->SetFloat("_CloudsDensity", 0.0f);
    RenderSettings::Of(s.engine).skybox = sky;
    s.LookAt(Vector3::zero, {0, 0, 1});
    auto shot = s.Shot();
    // The camera looks level, so the horizon lies at half the height and row 10 is far above it.
    const Color high = MeanColor(*shot, Rect(600, 10, 80, 20)), horizon = MeanColor(*shot, Rect(600, kHeight / 2.0f - 10, 80, 20));
    EXPECT_GT(high.b, high.r + 0.2f) << "blue overhead";
    EXPECT_GT(testing::Luma(horizon), testing::Luma(high)) << "paler at the horizon";
    EXPECT_GT(testing::LumaVariance(*shot), 1e-4);
}

TEST(RenderFeatures, LinearFogTakesFarThingsToTheFogColour) {
    STAGE(s);
    auto& rs = RenderSettings::Of(s.engine);
    rs.fog = true;
    rs.fogColor = {0.9f, 0.2f, 0.2f, 1.f};
    rs.fogStartDistance = 10.f;
    rs.fogEndDistance = 50.f;
    GameObject* box = s.Shape("Box", ProceduralMesh::Box({4, 4, 1}), s.Mat(MaterialKind::Unlit, {0.1f, 0.1f, 0.9f}), {0, 0, 5});
    s.LookAt(Vector3::zero, {0, 0, 1});
    const Color near = MeanColor(*s.Shot(), kCentre);
    box->transform().SetPosition({0, 0, 30});
    const Color mid = MeanColor(*s.Shot(), kCentre);
    box->transform().SetPosition({0, 0, 60});
    // Twelve times as far away as at first, the box is enlarged so that it still covers the patch.
    box->transform().SetLocalScale({10, 10, 1});
    const Color far = MeanColor(*s.Shot(), kCentre);
    // With fog from 10 to 50, a box at 30 is (30 - 10) / 40 = 0.5 fogged, so red lies halfway
    // between the box's 0.1 and the fog's 0.9. At 5 there is no fog yet and at 60 it is complete.
    EXPECT_NEAR(near.b, 0.9f, 0.03f);
    EXPECT_NEAR(mid.r, (0.1f + 0.9f) * 0.5f, 0.05f) << "halfway through the fog, half fogged";
    EXPECT_NEAR(far.r, 0.9f, 0.03f);
}

TEST(RenderFeatures, TheSunCastsShadowsUnlessTheyAreOff) {
    for (LightShadows kind : {LightShadows::Hard, LightShadows::Soft}) {
        STAGE(s);
        s.Shape("Ground", ProceduralMesh::Plane(40, 40), s.Mat(MaterialKind::Standard, Color::white), Vector3::zero);
        s.Shape("Roof", ProceduralMesh::Box({4, 0.2f, 4}), s.Mat(MaterialKind::Standard, Color::white), {0, 3, 0});
        s.LookAt({0.01f, 2, 0}, Vector3::zero);  // under the roof, looking down at its shadow
        s.sun->shadows = LightShadows::None;
        const float lit = MeanColor(*s.Shot(), kCentre).r;
        s.sun->shadows = kind;
        const float shaded = MeanColor(*s.Shot(), kCentre).r;
        EXPECT_GT(lit, 0.8f);
        EXPECT_LT(shaded, 0.35f) << (kind == LightShadows::Hard ? "hard" : "soft");
        // The light still asks for shadows here; the renderer's setting has to win.
        s.renderer->settings().shadows = ShadowQuality::None;
        EXPECT_NEAR(MeanColor(*s.Shot(), kCentre).r, lit, 0.02f) << "the graphics setting turns them off";
    }
}

TEST(RenderFeatures, ProjectorsDarkenOrLightTheGroundBelowThem) {
    STAGE(s);
    s.Shape("Ground", ProceduralMesh::Plane(40, 40), s.Mat(MaterialKind::Standard, {0.3f, 0.3f, 0.3f}), Vector3::zero);
    GameObject* p = s.engine.CreateObject("Blob");
    p->transform().SetPosition({0, 2, 0});
    p->transform().SetEulerAngles({90, 0, 0});
    auto* projector = p->AddComponent<Projector>();
    projector->orthographic = true;
    projector->orthographicSize = 2;
    projector->farClipPlane = 5;
    s.LookAt({0, 8, -0.01f}, Vector3::zero);
    projector->SetEnabled(false);
    const Color plain = MeanColor(*s.Shot(), kCentre);
    projector->SetEnabled(true);
    projector->material = s.Mat(MaterialKind::ProjectorShadow, {0, 0, 0, 0.8f});
    const Color shadowed = MeanColor(*s.Shot(), kCentre);
    projector->material = s.Mat(MaterialKind::ProjectorLight, {0, 0.6f, 1, 1});
    const Color neon = MeanColor(*s.Shot(), kCentre);
    EXPECT_LT(shadowed.r, plain.r * 0.5f);
    EXPECT_GT(neon.b, plain.b + 0.3f);
    // The light adds its colour to the ground: its red is 0, so red stays as it was while blue
    // rises.
    EXPECT_NEAR(neon.r, plain.r, 0.03f);
    // A layer the projector ignores is left alone.
    s.engine.Find("Ground")->SetLayer(9);
    // Bit 9 stands for layer 9. The light material is still set, so a projector that did not skip
    // the ground would raise its blue.
    projector->ignoreLayers = 1u << 9;
    EXPECT_NEAR(MeanColor(*s.Shot(), kCentre).b, plain.b, 0.02f);
}

TEST(RenderFeatures, ParticlesAreDrawnFacingTheCamera) {
    STAGE(s);
    GameObject* fx = s.engine.CreateObject("Smoke");
    fx->transform().SetPosition({0, 0, 10});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 3.f;
    ps->main.startColor = {1, 1, 1, 1};
    ps->material = s.Mat(MaterialKind::Particle, Color::white);
    s.LookAt(Vector3::zero, {0, 0, 1});
    // Emptied and stopped, the system makes no particles of its own, so the next shot shows the
    // bare background and Emit then adds exactly one.
    ps->Clear();
    ps->Stop();
    const Color empty = MeanColor(*s.Shot(), kCentre);
    ps->Emit(1);
    const Color puff = MeanColor(*s.Shot(), kCentre);
    EXPECT_NEAR(empty.r, 0.1f, 0.02f);
    EXPECT_GT(puff.r, 0.6f);
    // Seen from the side the billboard still faces the camera.
    s.LookAt({10, 0, 10}, {0, 0, 10});
    EXPECT_GT(MeanColor(*s.Shot(), kCentre).r, 0.6f);
}

// Soft particles: a puff fades where a surface stands just behind it, instead of being cut off
// in a hard line where it passes into the surface.
TEST(RenderFeatures, AParticleFadesInFrontOfASurfaceJustBehindIt) {
    STAGE(s);
    // The wall is 0.1 thick, so its near face is at 10.3, 0.3 behind the puff. Its grey equals the
    // background's, so moving it away later changes nothing but the fade.
    GameObject* wall = s.Shape("Wall", ProceduralMesh::Box({40, 40, 0.1f}), s.Mat(MaterialKind::Unlit, {0.1f, 0.1f, 0.1f, 1}),
                               {0, 0, 10.35f});
    GameObject* fx = s.engine.CreateObject("Smoke");
    fx->transform().SetPosition({0, 0, 10});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 3.f;
    ps->main.startColor = {1, 1, 1, 1};
    ps->material = s.Mat(MaterialKind::Particle, Color::white);
    s.LookAt(Vector3::zero, {0, 0, 1});
    ps->Clear();
    ps->Stop();
    ps->Emit(1);
    s.renderer->settings().softParticles = false;
    const float hard = MeanColor(*s.Shot(), kCentre).r;
    s.renderer->settings().softParticles = true;
    const float soft = MeanColor(*s.Shot(), kCentre).r;
    wall->transform().SetPosition({0, 0, 30});
    const float clear = MeanColor(*s.Shot(), kCentre).r;
    EXPECT_GT(hard, 0.6f);
    // The puff's share above the 0.1 behind it must fall to between 25 and 75 %: with a hard value
    // of 0.9, soft has to lie between 0.3 and 0.7.
    EXPECT_LT(soft, 0.1f + (hard - 0.1f) * 0.75f) << "0.3 m in front of the wall the puff thins out";
    EXPECT_GT(soft, 0.1f + (hard - 0.1f) * 0.25f) << "but is still there";
    EXPECT_NEAR(clear, hard, 0.03f) << "with room behind it the puff is whole";
}

TEST(RenderFeatures, AReflectionProbeCapturesItsSurroundingsIntoItsCubeMap) {
    STAGE(s);
    s.Shape("Ground", ProceduralMesh::Plane(200, 200), s.Mat(MaterialKind::Unlit, {0.1f, 0.8f, 0.1f}), {0, -1, 0});
    // Wide enough to show at the left edge of the +x face too: the ray through pixel 1 goes about
    // 0.9 along z for each 1 along x and meets the near face at z 19.5 with x about 21.5, inside
    // the half width of 25.
    s.Shape("Wall", ProceduralMesh::Box({50, 50, 1}), s.Mat(MaterialKind::Unlit, {0.9f, 0.1f, 0.1f}), {0, 0, 20});
    GameObject* g = s.engine.CreateObject("Probe");
    auto* probe = g->AddComponent<ReflectionProbe>();
    probe->clearFlags = ReflectionProbeClearFlags::SolidColor;
    probe->backgroundColor = {0.1f, 0.1f, 0.9f, 1.f};
    probe->SetResolution(32);
    // The number identifies this request; the cube is read after the frame drawn by the next Shot,
    // once this number is reported as finished.
    const int id = probe->RenderProbe();
    s.LookAt({0, 5, 0}, {0, 5, 1});
    s.Shot();
    ASSERT_TRUE(probe->IsFinishedRendering(id));
    const CubeTexture& cube = *probe->texture();
    // Faces are numbered in GL's cube map order, +x, -x, +y, -y, +z, -z, and pixel 16 is the
    // middle of 32.
    auto centre = [&](int face) { return cube.face(face).GetPixel(16, 16); };
    EXPECT_GT(centre(4).r, 0.8f) << "+z sees the red wall";
    EXPECT_GT(centre(3).g, 0.7f) << "-y sees the green ground";
    EXPECT_GT(centre(2).b, 0.8f) << "+y sees the background";
    // The face's top row is what lies above: the +x face has sky above and ground below.
    EXPECT_GT(cube.face(0).GetPixel(16, 1).b, 0.8f);
    EXPECT_GT(cube.face(0).GetPixel(16, 30).g, 0.7f);
    // The +x face's left edge borders +z (the wall), as seen from inside the cube.
    EXPECT_GT(cube.face(0).GetPixel(1, 16).r, 0.8f);
}

TEST(RenderFeatures, ACameraDrawsIntoItsTargetTextureWhichTheUiShows) {
    STAGE(s);
    GameObject* mapCam = s.engine.CreateObject("MapCam");
    auto* c = mapCam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {0.9f, 0.8f, 0.1f, 1.f};
    c->targetTexture = std::make_shared<Texture>("MiniMap", 64, 64);
    c->depth = -1;
    GameObject* canvas = s.engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* img = s.engine.CreateObject("Map", canvas);
    RectTransform::Of(*img).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    img->AddComponent<RawImage>()->texture = c->targetTexture;
    s.LookAt(Vector3::zero, {0, 0, 1});
    // A single shot has to do, so the map's camera must draw before the UI that shows its texture
    // in the same frame.
    const Color shown = MeanColor(*s.Shot(), kCentre);
    EXPECT_NEAR(shown.r, 0.9f, 0.03f);
    EXPECT_NEAR(shown.b, 0.1f, 0.03f);
}

TEST(RenderFeatures, TheRenderScaleDrawsFewerPixelsButFillsTheWindow) {
    STAGE(s);
    s.Shape("Box", ProceduralMesh::Box({2, 2, 2}), s.Mat(MaterialKind::Unlit, {0.9f, 0.9f, 0.9f}), {0, 0, 5});
    s.LookAt(Vector3::zero, {0, 0, 1});
    auto full = s.Shot();
    s.renderer->settings().renderScale = 0.5f;
    auto half = s.Shot();
    // A half-size picture left unstretched would not have the box in the middle of the window.
    EXPECT_NEAR(MeanColor(*half, kCentre).r, 0.9f, 0.03f);
    EXPECT_NEAR(MeanColor(*half, Rect(10, 10, 40, 40)).r, 0.1f, 0.03f);
    EXPECT_LT(testing::ChangedShare(*full, *half, Rect(0, 0, kWidth, kHeight)), 0.02) << "the same picture, softer";
}

TEST(RenderFeatures, LayersStopAtTheirCullDistanceAndMaskedLayersAreNotDrawn) {
    STAGE(s);
    GameObject* box = s.Shape("Box", ProceduralMesh::Box({4, 4, 1}), s.Mat(MaterialKind::Unlit, Color::white), {0, 0, 30});
    box->SetLayer(6);
    s.LookAt(Vector3::zero, {0, 0, 1});
    EXPECT_GT(MeanColor(*s.Shot(), kCentre).r, 0.9f);
    s.camera->layerCullDistances[6] = 20.f;
    EXPECT_NEAR(MeanColor(*s.Shot(), kCentre).r, 0.1f, 0.02f) << "beyond its layer's distance";
    box->transform().SetPosition({0, 0, 15});
    EXPECT_GT(MeanColor(*s.Shot(), kCentre).r, 0.9f);
    s.camera->cullingMask &= ~(1u << 6);
    // The box is still at 15, inside the limit of 20, so the mask alone hides it.
    EXPECT_NEAR(MeanColor(*s.Shot(), kCentre).r, 0.1f, 0.02f) << "a layer the camera does not draw";
}

TEST(RenderFeatures, PerVertexSunLightsWithoutHighlights) {
    STAGE(s);
    auto shiny = s.Mat(MaterialKind::Standard, {0.3f, 0.3f, 0.3f});
    shiny->SetFloat("_Glossiness", 1.f);
    s.Shape("Ground", ProceduralMesh::Plane(40, 40, 8, 8), shiny, Vector3::zero);
    // Eye and sun are both straight above, so the sun's highlight falls in the middle of the
    // picture, where the patch is read.
    s.LookAt({0, 6, -0.01f}, Vector3::zero);
    const float pixel = MeanColor(*s.Shot(), kCentre).r;
    s.renderer->settings().sunLighting = SunLighting::PerVertex;
    const float vertex = MeanColor(*s.Shot(), kCentre).r;
    EXPECT_GT(vertex, 0.3f) << "still lit by the sun";
    EXPECT_LT(vertex, pixel - 0.1f) << "the sun's highlight is a per-pixel look";
    // Back to per pixel, so that the next drop in brightness can only come from the light's own
    // mode.
    s.renderer->settings().sunLighting = SunLighting::PerPixel;
    s.sun->renderMode = LightRenderMode::ForceVertex;
    EXPECT_NEAR(MeanColor(*s.Shot(), kCentre).r, vertex, 0.01f) << "the light can ask for it too";
}

TEST(RenderFeatures, TheTextureMipLimitDrawsTexturesAtLowerDetail) {
    STAGE(s);
    auto checker = std::make_shared<Texture>("Checker", 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Color::white : Color::black);
    checker->filter = TextureFilter::Point;
    auto m = s.Mat(MaterialKind::Unlit, Color::white);
    m->SetTexture("_MainTex", checker);
    s.Shape("Card", ProceduralMesh::Box({4, 4, 0.1f}), m, {0, 0, 4});
    s.LookAt(Vector3::zero, {0, 0, 1});
    auto sharp = s.Shot();
    // Leaving out two levels turns 64 texels a side into 16, each the mean of a 4 by 4 block with
    // 8 white and 8 black texels, an even 0.5.
    s.renderer->settings().textureMipLimit = 2;
    auto soft = s.Shot();
    Texture sharpPart("a", 200, 200), softPart("b", 200, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            sharpPart.SetPixel(x, y, sharp->GetPixel(540 + x, 260 + y));
            softPart.SetPixel(x, y, soft->GetPixel(540 + x, 260 + y));
        }
    // Half black and half white gives a variance of 0.25, as each pixel is 0.5 from the mean.
    EXPECT_GT(testing::LumaVariance(sharpPart), 0.15);
    EXPECT_LT(testing::LumaVariance(softPart), 0.02) << "a quarter-size checker is an even grey";
    EXPECT_NEAR(MeanColor(softPart, Rect(0, 0, 200, 200)).r, 0.5f, 0.1f);
}

TEST(RenderFeatures, PhysicsOutlinesAreDrawnWhenAskedFor) {
    STAGE(s);
    GameObject* crate = s.engine.CreateObject("Crate");
    crate->transform().SetPosition({0, 0, 6});
    // The crate has a collider but no renderer, so the first shot does not show it.
    crate->AddComponent<BoxCollider>();
    s.LookAt({2, 2, 0}, {0, 0, 6});
    auto plain = s.Shot();
    s.renderer->settings().physicsDebug = true;
    auto outlined = s.Shot();
    const double share = testing::ChangedShare(*plain, *outlined, Rect(0, 0, kWidth, kHeight));
    EXPECT_GT(share, 0.0005) << "the box's twelve edges";
    EXPECT_LT(share, 0.05) << "lines, not a filled box";
}

TEST(RenderFeatures, EveryMaterialKindBuildsItsProgramAndDraws) {
    STAGE(s);
    s.LookAt(Vector3::zero, {0, 0, 1});
    const Color background = MeanColor(*s.Shot(), kCentre);
    GameObject* box = nullptr;
    // Kinds are walked by number, so the enum's values have to run from 0 to kKindCount - 1
    // without gaps.
    for (int k = 0; k < ShaderCatalog::kKindCount; ++k) {
        // Removed at once, or the last kind's box would still stand in the next picture.
        if (box) s.engine.DestroyImmediate(box);
        const auto kind = static_cast<MaterialKind>(k);
        box = s.Shape("Box", ProceduralMesh::Box({3, 3, 3}), s.Mat(kind, {0.9f, 0.6f, 0.3f, 0.8f}), {0, 0, 6});
        box->transform().SetEulerAngles({-45, 0, 0});  // its top leans toward the camera, into the sun
        const Color c = MeanColor(*s.Shot(), kCentre);
        // The largest change in one channel counts, up or down, since a kind may darken or tint
        // the middle instead of lighting it.
        const float change = std::max({std::fabs(c.r - background.r), std::fabs(c.g - background.g), std::fabs(c.b - background.b)});
        EXPECT_GT(change, 0.05f) << ShaderCatalog::NameOf(kind);
    }
}

TEST(RenderFeatures, UiImagesDrawTheirColourAndFill) {
    STAGE(s);
    GameObject* canvas = s.engine.CreateObject("Canvas");
    // One canvas unit is one pixel, so the bar spans 200 pixels to each side of the middle and the
    // patches can be placed in pixels.
    canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* bar = s.engine.CreateObject("Bar", canvas);
    RectTransform::Of(*bar).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* image = bar->AddComponent<Image>();
    image->color = {0.9f, 0.1f, 0.1f, 1.f};
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    // Half filled, the bar ends at the middle: the left patch at -150 to -110 is inside, the right
    // one at 110 to 150 is past the end.
    image->SetFillAmount(0.5f);
    auto shot = s.Shot();
    const float midY = kHeight / 2.0f - 10;
    EXPECT_NEAR(MeanColor(*shot, Rect(kWidth / 2.0f - 150, midY, 40, 20)).r, 0.9f, 0.02f) << "the filled left half";
    EXPECT_NEAR(MeanColor(*shot, Rect(kWidth / 2.0f + 110, midY, 40, 20)).r, 0.1f, 0.02f) << "the empty right half";
    image->color.a = 0.5f;
    image->SetFillAmount(1.f);
    // Half of the bar's 0.9 over half of the background's 0.1 gives 0.45 + 0.05 = 0.5.
    EXPECT_NEAR(MeanColor(*s.Shot(), Rect(kWidth / 2.0f + 110, midY, 40, 20)).r, 0.5f, 0.02f) << "half see-through";
}

}  // namespace
}  // namespace smk
