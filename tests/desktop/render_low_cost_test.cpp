// What the low quality level saves on a CPU rasterizer without changing what the player sees:
// thinned smoke that covers as much as the whole cloud, one cloud layer that keeps the sky's
// cover, textures read from one mip level, and the processor time a frame costs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>

#include "GlTestWindow.h"
#include "desktop/FrameStats.h"
#include "desktop/GlRenderer.h"
#include "desktop/GpuTextureCache.h"
#include "desktop/ParticlePass.h"
#include "desktop/RenderQuality.h"
#include "desktop/ShaderCatalog.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace smk {
namespace {

using testing::kHeight;
using testing::kWidth;
using testing::MeanColor;

// Uses the lifetime as a particle's mark, since it is drawn from a range and stays with the
// particle while it ages. Two particles with the same lifetime would fold into one entry, so the
// sets suit membership checks better than exact counts.
std::set<float> KeptLifetimes(const ParticleSystem& ps, float share) {
    std::set<float> kept;
    for (const Particle& p : ps.particles())
        if (ParticlePass::Kept(p, share)) kept.insert(p.lifetime);
    return kept;
}

TEST(ParticleThinning, AShareOfTheParticlesIsDrawnTheSameOnesEveryFrame) {
    Engine e(EngineOptions{1, false});
    auto* ps = e.CreateObject("Smoke")->AddComponent<ParticleSystem>();
    ps->main.startLifetime = MinMaxCurve(1.0f, 5.0f);
    // Room beyond the 1000 emitted by hand, so puffs that join during the later steps don't run
    // into the limit.
    ps->main.maxParticles = 2000;
    ps->Emit(1000);
    ASSERT_EQ(ps->particleCount(), 1000);
    // Quads returns one flat run of floats. A quad is two triangles of three vertices, so dividing
    // by six vertices' worth of floats gives the number of puffs drawn.
    const size_t vertsPerQuad = 6 * ParticlePass::kFloatsPerVertex;
    const size_t all = ParticlePass::Quads(*ps, Quaternion::identity, QuadStyle::Billow, 1.0f).size() / vertsPerQuad;
    const size_t half = ParticlePass::Quads(*ps, Quaternion::identity, QuadStyle::Billow, 0.5f).size() / vertsPerQuad;
    EXPECT_EQ(all, 1000u);
    // About 500 are expected. If each puff were an independent even pick, the standard deviation
    // would be near 16, so 80 either way is about five of them.
    EXPECT_GT(half, 420u);
    EXPECT_LT(half, 580u);
    EXPECT_EQ(ParticlePass::Quads(*ps, Quaternion::identity, QuadStyle::Billow, 0.5f).size() / vertsPerQuad, half)
        << "the same ones again";
    const std::set<float> quarter = KeptLifetimes(*ps, 0.25f), halfSet = KeptLifetimes(*ps, 0.5f);
    const std::set<float> first = KeptLifetimes(*ps, 1.0f);
    for (float life : quarter) EXPECT_TRUE(halfSet.count(life)) << "a smaller share keeps a part of a larger one";
    // Ten steps of 1/60 s are about 0.17 s, well under the shortest lifetime of 1 s, so the
    // emitted puffs are still alive for the comparison below.
    e.Step(10, 1.0 / 60);  // the cloud ages (and new puffs join it): the kept ones stay kept while they live
    int checked = 0;
    for (const Particle& p : ps->particles()) {
        // A puff born during the steps has no earlier verdict to compare with, so it is passed
        // over.
        if (!first.count(p.lifetime)) continue;
        EXPECT_EQ(ParticlePass::Kept(p, 0.5f), halfSet.count(p.lifetime) > 0);
        ++checked;
    }
    EXPECT_GT(checked, 900);
}

// Layers of opacity a cover 1 - (1 - a)^n. Equal cover from share * n layers needs 1 - (1 - a)^(1
// / share): alpha 0.3 at share 0.5 becomes 0.51, and eight layers of 0.3 cover as much as four of
// 0.51, about 0.942.
TEST(ParticleThinning, KeptPuffsAreDenserSoTheCloudCoversAsMuch) {
    struct Case { float alpha, share; };
    const Case cases[] = {{0.1f, 0.5f}, {0.3f, 0.5f}, {0.6f, 0.5f}, {0.3f, 0.25f}, {0.9f, 0.5f}};
    for (const Case& c : cases) {
        const float denser = ParticlePass::DenserAlpha(c.alpha, c.share);
        EXPECT_GT(denser, c.alpha);
        EXPECT_LE(denser, 1.0f);
        // Eight puffs over each other against the share of them that is drawn.
        const float whole = 1.0f - std::pow(1.0f - c.alpha, 8.0f);
        const float thinned = 1.0f - std::pow(1.0f - denser, 8.0f * c.share);
        EXPECT_NEAR(thinned, whole, 1e-4f) << c.alpha << " at " << c.share;
    }
    // Compared exactly, so a share of 1 has to hand back the same float without rounding from the
    // power.
    EXPECT_EQ(ParticlePass::DenserAlpha(0.3f, 1.0f), 0.3f) << "the whole cloud is drawn as it is";
    EXPECT_EQ(ParticlePass::DenserAlpha(1.0f, 0.5f), 1.0f);
}

TEST(LowCostLevels, OnlyTheLowLevelThinsSmokeDropsACloudLayerAndBlendsNoMipLevels) {
    for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        RendererSettings s;
        render_quality::Apply(level, s);
        const bool low = level == QualityLevel::Low;
        // Comparing the two booleans checks both directions at once: below 1 at low, and not below
        // 1 at the other levels.
        EXPECT_EQ(s.particleShare < 1.0f, low) << render_quality::NameOf(level);
        EXPECT_GT(s.particleShare, 0.0f);
        EXPECT_EQ(s.skyCloudLayers, low ? 1 : 2) << render_quality::NameOf(level);
        EXPECT_EQ(s.trilinearTextures, !low) << render_quality::NameOf(level);
    }
}

// The clock must cover the busy loop, so stats is built before it. Then 60 ms over three frames is
// about 20 ms each. Without the reset, the fourth frame would still leave about 15 ms per frame,
// above the limit of 10.
TEST(FrameCpu, ProcessorTimePerFrameCountsWhatTheFramesSpent) {
    FrameStats stats;
    EXPECT_EQ(stats.CpuMsPerFrame(), 0.0) << "no frames yet";
    // Work until the processor has spent 60 ms on this process (wall time would be less work
    // when the machine is busy and the process waits for a core).
    const double until = ProcessCpuMs() + 60.0;
    // Volatile makes the compiler carry out each addition, so the loop does real work.
    volatile double sink = 0;
    while (ProcessCpuMs() < until) sink = sink + 1.0;
    // The 20.0 is the frame's own duration, not processor time; the last check would fail if the
    // figure were taken from it.
    for (int i = 0; i < 3; ++i) stats.Add(20.0, 1);
    EXPECT_GT(stats.CpuMsPerFrame(), 10.0) << "60 ms of work over three frames";
    stats.Reset();
    stats.Add(20.0, 1);
    EXPECT_LT(stats.CpuMsPerFrame(), 10.0) << "counted afresh from the reset";
}

// ---- in a window ----

#define WINDOW()                      \
    testing::GlTestWindow window_;    \
    SMK_REQUIRE_WINDOW(window_)

// Asks the driver rather than the cache, so it shows what sampling will use. It leaves the texture
// bound, and f stays 0, which is no valid filter, if the query writes nothing.
GLint BoundMinFilter(GLuint id) {
    GLint f = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &f);
    return f;
}

TEST(LowCostTextures, TrilinearTexturesReadOneMipLevelWhenBlendingIsOff) {
    WINDOW();
    // Declared after the window, so it is destroyed first, while the window still exists.
    GpuTextureCache cache;
    auto make = [](const char* name, TextureFilter f) {
        auto t = std::make_shared<Texture>(name, 16, 16);
        t->filter = f;
        return t;
    };
    auto trilinear = make("Asphalt", TextureFilter::Trilinear), bilinear = make("Sign", TextureFilter::Bilinear);
    const GLuint tri = cache.Get(trilinear), bi = cache.Get(bilinear);
    ASSERT_NE(tri, 0u);
    EXPECT_EQ(BoundMinFilter(tri), GL_LINEAR_MIPMAP_LINEAR);
    // The switch has to reach textures that were uploaded before it, not just later ones.
    cache.SetTrilinear(false);
    EXPECT_EQ(BoundMinFilter(tri), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(BoundMinFilter(bi), GL_LINEAR_MIPMAP_NEAREST) << "a bilinear texture was one level already";
    auto later = make("Grass", TextureFilter::Trilinear);
    EXPECT_EQ(BoundMinFilter(cache.Get(later)), GL_LINEAR_MIPMAP_NEAREST) << "uploaded while off";
    cache.SetTrilinear(true);
    EXPECT_EQ(BoundMinFilter(tri), GL_LINEAR_MIPMAP_LINEAR);
    // This texture was uploaded while blending was off, so the cache must go by the filter the
    // texture asks for, not the one it was uploaded with.
    EXPECT_EQ(cache.MinFilterOf(cache.Get(later)), GL_LINEAR_MIPMAP_LINEAR);
}

struct SkyStage {
    // The engine comes before the renderer because the renderer is built from its log; members are
    // destroyed in reverse, so the log outlives the renderer. A window must already be open when
    // this is constructed.
    Engine engine{EngineOptions{1, false}};
    std::unique_ptr<GlRenderer> renderer = std::make_unique<GlRenderer>(engine.log());
    std::shared_ptr<Material> sky = std::make_shared<Material>(ShaderCatalog::MakeShader(MaterialKind::Sky));

    SkyStage() {
        renderer->SetQuality(QualityLevel::High);
        RenderRegistry::Of(engine).SetScreenSize(kWidth, kHeight);
        GameObject* cam = engine.CreateObject("Cam");
        cam->SetTag(Camera::kMainCameraTag);
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::Skybox;
        cam->transform().SetEulerAngles({-35, 0, 0});  // up into the clouds
        GameObject* s = engine.CreateObject("Sun");
        s->transform().SetEulerAngles({40, 150, 0});
        auto* sun = s->AddComponent<Light>();
        sun->type = LightType::Directional;
        RenderSettings::Of(engine).skybox = sky;
    }
    // Only the layer count and density are changed here; the other settings stay as the high level
    // left them, so a difference between shots isn't caused by another level's savings.
    std::shared_ptr<Texture> Shot(int cloudLayers, float density) {
        renderer->settings().skyCloudLayers = cloudLayers;
        sky->SetFloat("_CloudsDensity", density);
        engine.Step(1, 1.0 / 60);
        renderer->RenderFrame(engine, kWidth, kHeight);
        return renderer->ReadScreen(kWidth, kHeight);
    }
};

TEST(LowCostSky, OneCloudLayerKeepsTheSkysCover) {
    WINDOW();
    SkyStage s;
    const Rect upper(0, 0, kWidth, kHeight / 2.0f);
    // Density 0 gives the bare sky that the cloudy shots are measured against.
    const auto clear = s.Shot(2, 0.0f);
    const Color clearSky = MeanColor(*clear, upper);
    for (float density : {0.35f, 0.5f, 0.7f}) {
        const auto two = s.Shot(2, density);
        const auto one = s.Shot(1, density);
        const Color twoLayers = MeanColor(*two, upper), oneLayer = MeanColor(*one, upper);
        // At 0.35 only the likeness of the two layer counts is checked; the whitening over clear
        // sky is asked for from 0.5 up.
        if (density >= 0.5f) {
            EXPECT_GT(testing::Luma(twoLayers), testing::Luma(clearSky) + 0.03f) << density << ": clouds whiten the blue";
            EXPECT_GT(testing::Luma(oneLayer), testing::Luma(clearSky) + 0.03f) << density << ": with one layer too";
        }
        EXPECT_NEAR(testing::Luma(oneLayer), testing::Luma(twoLayers), 0.04f) << density << ": about as much is covered";
        EXPECT_NEAR(oneLayer.b, twoLayers.b, 0.05f) << density;
        // An even grey veil could match the mean brightness, so the spread of brightness must also
        // stay above 40% of the two-layer sky's.
        EXPECT_GT(testing::LumaVariance(*one), 0.4 * testing::LumaVariance(*two)) << density << ": clouds keep shapes";
    }
}

}  // namespace
}  // namespace smk
