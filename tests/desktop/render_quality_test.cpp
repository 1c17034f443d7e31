// The graphics quality levels: the level a device starts at, what each level sets, the frame
// figures the measured runs read, and in a window what the levels draw (small far things left
// out, shadows still cast, lit faces without self-shadow stripes, the same colours at every level).
#include <gtest/gtest.h>

#include <cmath>

#include "GlTestWindow.h"
#include "desktop/FrameStats.h"
#include "desktop/GlRenderer.h"
#include "desktop/RenderQuality.h"
#include "desktop/ShaderCatalog.h"
#include "desktop/ViewInfo.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace smk {
namespace {

using testing::kHeight;
using testing::kWidth;
using testing::MeanColor;

// Ordered from cheapest to dearest. The tests below compare neighbours by index and take entry 2
// as high, so the order must hold.
constexpr QualityLevel kLevels[] = {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High};

TEST(RenderQuality, ASoftwareRasterizerStartsLowAndAGraphicsCardHigh) {
    struct Case { const char* renderer; bool software; };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        // What Chromium's WebGL names when it draws on the CPU (a page's unmasked renderer).
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"ANGLE (Qualcomm, Adreno (TM) 640, OpenGL ES 3.2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    // The strings overlap on purpose-relevant words: a Radeon name also mentions LLVM, and ANGLE
    // fronts both a CPU device and an Adreno, so neither word alone may decide. An empty name
    // counts as hardware and starts high.
    for (const Case& c : cases) {
        EXPECT_EQ(render_quality::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
        EXPECT_EQ(render_quality::DefaultFor(c.renderer), c.software ? QualityLevel::Low : QualityLevel::High)
            << c.renderer;
    }
}

TEST(RenderQuality, LevelsAreNamedAndParsedBackInAnyCase) {
    // Round trip: a level whose name Parse didn't know, or took for another level, would fail
    // here.
    for (QualityLevel level : kLevels) EXPECT_EQ(render_quality::Parse(render_quality::NameOf(level)), level);
    EXPECT_EQ(render_quality::Parse("LOW"), QualityLevel::Low);
    EXPECT_EQ(render_quality::Parse("Medium"), QualityLevel::Medium);
    // An unknown or empty name yields an empty result instead of falling back to some level, so
    // the caller has to choose what to do.
    EXPECT_FALSE(render_quality::Parse("ultra"));
    EXPECT_FALSE(render_quality::Parse(""));
}

TEST(RenderQuality, EachLevelUpSpendsAtLeastAsMuchOnEveryPart) {
    // Starts at 1 because each round compares a level with the one below it. Render scale and
    // shadow distance must strictly rise, while the other parts may tie.
    for (int i = 1; i < render_quality::kLevelCount; ++i) {
        const QualityProfile& lo = render_quality::Profile(kLevels[i - 1]);
        const QualityProfile& hi = render_quality::Profile(kLevels[i]);
        EXPECT_LT(lo.renderScale, hi.renderScale) << hi.name;
        EXPECT_LE(lo.shadowResolutionCap, hi.shadowResolutionCap) << hi.name;
        EXPECT_LT(lo.shadowDistance, hi.shadowDistance) << hi.name;
        EXPECT_LE(lo.cullDistanceScale, hi.cullDistanceScale) << hi.name;
        // Runs the other way from the rest: this is a size below which things are left out, so a
        // larger value draws less.
        EXPECT_GE(lo.detailPixels, hi.detailPixels) << hi.name;
        EXPECT_LE(lo.maxLamps, hi.maxLamps) << hi.name;
    }
    const QualityProfile& high = render_quality::Profile(QualityLevel::High);
    EXPECT_EQ(high.renderScale, 1.0f) << "a graphics card draws every pixel";
    EXPECT_EQ(high.detailPixels, 0.0f) << "and leaves nothing out";
}

// Two scales are kept apart: renderScale belongs to the device and Apply must leave it alone,
// while qualityScale is the level's own. Writing the level into renderScale would lose the 0.8 set
// here.
TEST(RenderQuality, ApplyingALevelKeepsTheDevicesOwnRenderScale) {
    RendererSettings s;
    s.renderScale = 0.8f;  // full screen at a smaller requested size
    render_quality::Apply(QualityLevel::Low, s);
    const QualityProfile& low = render_quality::Profile(QualityLevel::Low);
    EXPECT_EQ(s.quality, QualityLevel::Low);
    EXPECT_EQ(s.renderScale, 0.8f);
    EXPECT_EQ(s.qualityScale, low.renderScale);
    EXPECT_EQ(s.shadows, low.shadows);
    EXPECT_EQ(s.shadowResolutionCap, low.shadowResolutionCap);
    EXPECT_EQ(s.shadowDistance, low.shadowDistance);
    EXPECT_EQ(s.maxLamps, low.maxLamps);
    // Applied over the low settings on the same object, so a field that Apply failed to write
    // would still show its low value.
    render_quality::Apply(QualityLevel::High, s);
    EXPECT_EQ(s.qualityScale, 1.0f);
    EXPECT_EQ(s.shadows, ShadowQuality::FromLight) << "high draws the shadow the light asks for";
    EXPECT_EQ(s.sunLighting, SunLighting::PerPixel);
}

// Nearest rank takes the sorted value at position ceil(p * n), with no averaging. Four frames give
// position 2 for the median, so 2.0 and not 2.5. For p95 of twenty frames it is position 19: one
// slow frame of 50 sits at 20 and is missed, two reach 19 and show. No frames give 0.
TEST(FrameStats, MedianAndPercentileAreNearestRanks) {
    struct Case { std::vector<double> ms; double median, p95; };
    const Case cases[] = {
        {{}, 0.0, 0.0},
        {{7.0}, 7.0, 7.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.0, 4.0},
        {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 50}, 10.0, 10.0},
        {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 50, 50}, 10.0, 50.0},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (double ms : c.ms) stats.Add(ms, 1);
        EXPECT_EQ(stats.frames(), c.ms.size());
        EXPECT_DOUBLE_EQ(stats.MedianFrameMs(), c.median) << c.ms.size() << " frames";
        EXPECT_DOUBLE_EQ(stats.P95FrameMs(), c.p95) << c.ms.size() << " frames";
    }
}

TEST(FrameStats, DrawCallsAndResetAndThisProcesssMemory) {
    FrameStats stats;
    for (int calls : {40, 60, 50, 120, 45}) stats.Add(16.0, calls);
    // Sorted, the counts are 40, 45, 50, 60, 120, so the middle one is 50 although it was added
    // third by chance of order.
    EXPECT_EQ(stats.MedianDrawCalls(), 50);
    EXPECT_EQ(stats.MaxDrawCalls(), 120);
    stats.Reset();
    EXPECT_EQ(stats.frames(), 0u);
    EXPECT_EQ(stats.MaxDrawCalls(), 0);
    EXPECT_GT(ResidentMegabytes(), 1.0);
    EXPECT_GE(PeakResidentMegabytes(), ResidentMegabytes());
}

// The second argument is a radius. At 10 m a 60° lens sees 2 * 10 * tan 30° = 11.55 m of height,
// so a sphere 2 m across covers 2 / 11.55 of 720 pixels, about 125.
TEST(ViewInfo, PixelsCoveredFollowTheLens) {
    ViewInfo v;
    v.fieldOfView = 60.0f;
    v.pixelHeight = 720.0f;
    // A 1 m sphere 10 m away: 720 / (10 tan 30°) pixels across.
    EXPECT_NEAR(v.PixelsCovered({0, 0, 10}, 1.0f), 720.0f / (10.0f * std::tan(30.0f * 3.14159265f / 180.0f)), 0.05f);
    EXPECT_NEAR(v.PixelsCovered({0, 0, 100}, 1.0f) * 10.0f, v.PixelsCovered({0, 0, 10}, 1.0f), 0.05f);
    // The centre is 0.5 m away and the radius is 1 m, so the plain formula would give about 2494
    // pixels; the result is capped at the view's height.
    EXPECT_EQ(v.PixelsCovered({0, 0, 0.5f}, 1.0f), 720.0f) << "from inside it fills the view";
    v.orthographic = true;
    v.orthographicSize = 36.0f;
    // An orthographic size of 36 is half the height, so 72 m fill 720 pixels. That is 10 pixels
    // per metre, and 20 for a sphere 2 m across at any distance.
    EXPECT_NEAR(v.PixelsCovered({0, 0, 500}, 1.0f), 20.0f, 1e-4f) << "the sun's view does not shrink with distance";
}

// ---- in a window ----

struct Stage {
    // Declared ahead of the renderer, which holds on to nothing older than the engine: it is built
    // from the engine's log and destroyed before it.
    Engine engine{EngineOptions{1, false}};
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;
    Light* sun = nullptr;

    Stage() {
        renderer = std::make_unique<GlRenderer>(engine.log());
        RenderRegistry::Of(engine).SetScreenSize(kWidth, kHeight);
        GameObject* cam = engine.CreateObject("Cam");
        cam->SetTag(Camera::kMainCameraTag);
        camera = cam->AddComponent<Camera>();
        // A flat background of 0.1 gives the tests a known value to read where nothing is drawn.
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1.f};
        GameObject* s = engine.CreateObject("Sun");
        // Straight down, so a shadow falls directly beneath the thing that casts it.
        s->transform().SetEulerAngles({90, 0, 0});
        sun = s->AddComponent<Light>();
        sun->type = LightType::Directional;
        sun->shadows = LightShadows::Soft;
        RenderSettings::Of(engine).ambientSkyColor = {0.2f, 0.2f, 0.2f, 1.f};
    }
    // Gives each shape a material of its own, so colouring one leaves the others alone. The mesh
    // is moved in, and the object returned stays with the engine; tests use the pointer to move or
    // turn it.
    GameObject* Shape(const char* name, Mesh mesh, const Color& c, const Vector3& at) {
        auto m = std::make_shared<Material>(ShaderCatalog::MakeShader(MaterialKind::Standard));
        m->SetColor("_Color", c);
        GameObject* g = engine.CreateObject(name);
        g->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
        g->AddComponent<MeshRenderer>(Renderer::MaterialList{std::move(m)});
        g->transform().SetPosition(at);
        return g;
    }
    void LookAt(const Vector3& from, const Vector3& target) {
        // The position is set first because the turn towards the target is worked out from where
        // the camera stands.
        camera->transform().SetPosition(from);
        camera->transform().LookAt(target);
    }
    std::shared_ptr<Texture> Shot() {
        // The engine is stepped before drawing, so objects created or moved since the last shot
        // are in the frame that is read back.
        engine.Step(1, 1.0 / 60);
        renderer->RenderFrame(engine, kWidth, kHeight);
        return renderer->ReadScreen(kWidth, kHeight);
    }
};

#define STAGE(s)                      \
    testing::GlTestWindow window_;    \
    SMK_REQUIRE_WINDOW(window_);      \
    Stage s

const Rect kCentre(kWidth / 2.0f - 10, kHeight / 2.0f - 10, 20, 20);

TEST(RenderQualityDrawn, TheLowLevelLeavesOutOnlySmallFarThings) {
    STAGE(s);
    GameObject* pebble = s.Shape("Pebble", ProceduralMesh::Box({0.1f, 0.1f, 0.1f}), Color::red, {0, 0, 60});
    s.LookAt(Vector3::zero, {0, 0, 1});
    s.renderer->SetQuality(QualityLevel::High);
    // A patch of 2 by 2 pixels, since the pebble covers just a pixel or two and a wider mean would
    // drown it in the background.
    EXPECT_GT(MeanColor(*s.Shot(), Rect(kWidth / 2.0f - 1, kHeight / 2.0f - 1, 2, 2)).r, 0.15f) << "high draws it";
    s.renderer->SetQuality(QualityLevel::Low);
    EXPECT_NEAR(MeanColor(*s.Shot(), kCentre).r, 0.1f, 0.02f) << "a pixel or two far away: left out at low";
    // The same object at 2 m instead of 60 m: what leaves it out is its size on screen, not its
    // mesh or material.
    pebble->transform().SetPosition({0, 0, 2});
    EXPECT_GT(MeanColor(*s.Shot(), kCentre).r, 0.15f) << "near, it is drawn at low too";
}

TEST(RenderQualityDrawn, EveryLevelCastsTheSunsShadowAndLightsFacesAlike) {
    float litAt[3] = {}, shadedAt[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Inside the loop, so each level gets a new window and scene and nothing carries over from
        // the level before. The macro declares the window ahead of the stage, so the stage is
        // destroyed first.
        STAGE(s);
        s.renderer->SetQuality(kLevels[i]);
        s.Shape("Ground", ProceduralMesh::Plane(40, 40), Color::white, Vector3::zero);
        // Spans x from 4 to 8. With the sun overhead, its shadow covers the ground at x = 6 and
        // leaves the origin lit.
        s.Shape("Roof", ProceduralMesh::Box({4, 0.2f, 4}), Color::white, {6, 3, 0});
        // The 0.01 keeps the view from being exactly vertical, where looking along the up axis
        // leaves the camera's roll undefined.
        s.LookAt({0.01f, 8, 0}, Vector3::zero);
        litAt[i] = MeanColor(*s.Shot(), kCentre).r;
        // At height 2 the camera is under the roof, whose lower face is at 2.9, so it sees the
        // shaded ground and not the roof's top.
        s.LookAt({6.01f, 2, 0}, {6, 0, 0});
        shadedAt[i] = MeanColor(*s.Shot(), kCentre).r;
        EXPECT_GT(litAt[i], 0.8f) << render_quality::NameOf(kLevels[i]);
        // The bound is above 0 because ambient light of 0.2 still reaches the shade.
        EXPECT_LT(shadedAt[i], 0.35f) << render_quality::NameOf(kLevels[i]);
    }
    EXPECT_NEAR(litAt[0], litAt[2], 0.03f) << "lighting worked out per vertex matches per pixel on a flat face";
    EXPECT_NEAR(litAt[1], litAt[2], 0.03f);
}

// A face the sun grazes is where self-shadowing shows as stripes: it must come out evenly lit.
TEST(RenderQualityDrawn, AFaceTheSunGrazesIsEvenlyLitWithoutStripes) {
    for (QualityLevel level : kLevels) {
        STAGE(s);
        s.renderer->SetQuality(level);
        s.sun->transform().SetEulerAngles({12, 30, 0});  // low in the sky
        // Half a metre thick and centred at -0.25, so its top face lies at height 0 before the
        // slight tilt.
        GameObject* slab = s.Shape("Slab", ProceduralMesh::Box({30, 0.5f, 30}), Color::white, {0, -0.25f, 0});
        slab->transform().SetEulerAngles({0, 0, 3});
        s.LookAt({0, 6, -4}, {0, 0, 6});
        const std::shared_ptr<Texture> shot = s.Shot();
        const Rect patch(kWidth / 2.0f - 200, kHeight / 2.0f - 60, 400, 120);
        // Started at the opposite ends of the range, so the first sample replaces both.
        float lo = 1.0f, hi = 0.0f;
        // Reads every second pixel each way, 200 by 60 samples of the 400 by 120 patch. The
        // darkest and brightest are kept instead of a mean, which would average stripes away.
        for (int y = static_cast<int>(patch.y); y < static_cast<int>(patch.yMax()); y += 2)
            for (int x = static_cast<int>(patch.x); x < static_cast<int>(patch.xMax()); x += 2) {
                const float l = testing::Luma(shot->GetPixel(x, y));
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
        // A face wholly in shadow would be even too, so the darkest sample must first prove that
        // the sun reaches it.
        EXPECT_GT(lo, 0.25f) << render_quality::NameOf(level) << ": lit by the low sun, not shadowed";
        EXPECT_LT(hi - lo, 0.06f) << render_quality::NameOf(level) << ": no stripes across the face";
    }
}

}  // namespace
}  // namespace smk
