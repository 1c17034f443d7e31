// Small parts of the front-end that need no window: the shader catalogue, the device's checks,
// the frame limiter's arithmetic, the sky's cloud picture and particle quads.
#include <gtest/gtest.h>

#include "desktop/ParticleSprites.h"

#include <cmath>

#include "desktop/FrameLimiter.h"
#include "desktop/ParticlePass.h"
#include "desktop/SdlDevice.h"
#include "desktop/ShaderCatalog.h"
#include "desktop/SkyPass.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace smk {
namespace {

// Calls the front-end's helpers directly and compares their answers with worked values: which
// material kind a shader belongs to, which addresses and sizes the device accepts, and how long a
// frame still has to wait. The pictures and particle quads are checked by measuring the returned
// bytes and vertices, so those tests depend on the row order, the four bytes per pixel and the
// vertex layout. Only the particle quad tests start an Engine, because a ParticleSystem has to sit
// on an object.
TEST(ShaderCatalog, KindsComeFromTheNameOrElseTheProperties) {
    for (int k = 0; k < ShaderCatalog::kKindCount; ++k) {
        // A round trip over every kind up to kKindCount: a shader made for a kind must be
        // recognised as that kind again, so a newly added kind is covered without a new line here.
        auto shader = ShaderCatalog::MakeShader(static_cast<MaterialKind>(k));
        EXPECT_EQ(ShaderCatalog::KindOf(*shader), static_cast<MaterialKind>(k)) << shader->name();
    }
    struct Case { const char* property; PropertyType type; MaterialKind kind; };
    for (Case c : {Case{"_FlakeTex", PropertyType::Texture, MaterialKind::CarPaint},
                   Case{"_isMainGlass", PropertyType::Float, MaterialKind::Glass},
                   Case{"_RimColor", PropertyType::Color, MaterialKind::Rim},
                   Case{"_CloudsDensity", PropertyType::Float, MaterialKind::Sky},
                   Case{"_Whatever", PropertyType::Float, MaterialKind::Standard}}) {
        // The name says nothing about the kind, so the second property has to decide; _Color is
        // present in every case and must not sway the result. A property that no kind claims falls
        // back to Standard.
        Shader s("Imported/Thing", {{"_Color", PropertyType::Color}, {c.property, c.type}});
        EXPECT_EQ(ShaderCatalog::KindOf(s), c.kind) << c.property;
    }
}

TEST(ShaderCatalog, ThePaintGlassRimSkyAndBuildingPropertiesAreRead) {
    struct Case { MaterialKind kind; std::vector<const char*> properties; };
    for (const Case& c :
         {Case{MaterialKind::CarPaint, {"_Color", "_SpecColor", "_ReflectionColor", "_Opaque", "_Shininess", "_MetallicReflection",
                                        "_MetallicReflectionConverter", "_FlakeTex", "_FlakeTexDimension", "_Cube", "_DamageTex",
                                        "_DamageIntensity", "_DirtMap", "_DirtTex", "_DirtIntensity"}},
          Case{MaterialKind::Glass, {"_Color", "_isMainGlass"}}, Case{MaterialKind::Rim, {"_RimColor"}},
          Case{MaterialKind::Standard, {"_EmissionMap", "_Cube", "_Color"}},
          Case{MaterialKind::TransparentTint, {"_Color"}},
          Case{MaterialKind::Sky, {"_CloudsDensity", "_CloudsScale", "_timeScale"}}}) {
        auto shader = ShaderCatalog::MakeShader(c.kind);
        Material m(shader);
        for (const char* p : c.properties) EXPECT_TRUE(m.HasProperty(p)) << shader->name() << " " << p;
        const std::string glsl = ShaderCatalog::UniformDeclarations(c.kind);
        // The leading space and the semicolon make this a whole-word search. Without them
        // _MetallicReflectionConverter would pass for _MetallicReflection, and _FlakeTexDimension
        // for _FlakeTex.
        for (const char* p : c.properties) EXPECT_NE(glsl.find(std::string(" ") + p + ";"), std::string::npos) << p;
    }
    EXPECT_TRUE(ShaderCatalog::IsTransparent(MaterialKind::Glass));
    EXPECT_FALSE(ShaderCatalog::IsTransparent(MaterialKind::CarPaint));
}

TEST(SdlDevice, OnlyWebAddressesGoToTheBrowser) {
    struct Case { const char* url; bool ok; };
    // The scheme is matched without regard to case and needs both slashes, and a line break
    // anywhere in the address rejects it.
    for (Case c : {Case{"https://smokeline.example/store", true}, Case{"http://example.org", true},
                   Case{"HTTPS://Example.org/x?y=1", true}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"https:/broken", false}, Case{"", false},
                   Case{"https://a\nb", false}, Case{"smokeline://open", false}})
        EXPECT_EQ(SdlDevice::IsWebAddress(c.url), c.ok) << c.url;
}

TEST(SdlDevice, ResolutionsAreListedOnceSmallestFirst) {
    // Six sizes go in and four come out: the second 1920x1080 is merged with the first and the
    // empty 0x0 is dropped.
    auto r = SdlDevice::DistinctSizes({{1920, 1080}, {1280, 720}, {1920, 1080}, {800, 600}, {0, 0}, {2560, 1440}});
    EXPECT_EQ(r, (std::vector<Resolution>{{800, 600}, {1280, 720}, {1920, 1080}, {2560, 1440}}));
}

TEST(SdlDevice, FullScreenBelowTheDesktopDrawsAtItsShareOfThePixels) {
    struct Case { Resolution want, screen; float scale; };
    // 1440 / 1920 = 0.75. The upright 810x1440 gives the same, so its sides are compared long with
    // long and short with short. A size above the screen's stops at 1, and a tiny one is raised to
    // kMinRenderScale.
    for (Case c : {Case{{1920, 1080}, {1920, 1080}, 1.f}, Case{{1440, 810}, {1920, 1080}, 0.75f},
                   Case{{810, 1440}, {1920, 1080}, 0.75f}, Case{{3840, 2160}, {1920, 1080}, 1.f},
                   Case{{100, 50}, {1920, 1080}, RendererSettings::kMinRenderScale}})
        EXPECT_FLOAT_EQ(SdlDevice::FullScreenScale(c.want, c.screen), c.scale) << c.want.width << "x" << c.want.height;
}

TEST(SdlDevice, OnlyPhonePlatformsCountAsPhones) {
    struct Case { const char* platform; bool phone; };
    for (Case c : {Case{"Android", true}, Case{"iOS", true}, Case{"Linux", false}, Case{"Windows", false},
                   Case{"Mac OS X", false}, Case{"Emscripten", false}, Case{"", false}})
        EXPECT_EQ(SdlDevice::IsPhonePlatform(c.platform), c.phone) << c.platform;
}

TEST(FrameLimiter, SleepsOnlyWhatIsLeftOfTheFrame) {
    using namespace std::chrono;
    using D = FrameLimiter::Clock::duration;
    // The second argument is the frame rate; zero or less means no limit, so there is nothing to
    // wait for.
    EXPECT_EQ(FrameLimiter::Remaining(duration_cast<D>(milliseconds(10)), 0), D::zero());
    EXPECT_EQ(FrameLimiter::Remaining(duration_cast<D>(milliseconds(10)), -1), D::zero());
    const double left = duration<double, std::milli>(FrameLimiter::Remaining(duration_cast<D>(milliseconds(10)), 50)).count();
    // At 50 frames a second a frame lasts 20 ms; 10 are used, so 10 are left.
    EXPECT_NEAR(left, 10.0, 1e-3);
    // A frame at 30 a second lasts about 33 ms, so 40 ms is already late; the answer is zero and
    // not a negative wait.
    EXPECT_EQ(FrameLimiter::Remaining(duration_cast<D>(milliseconds(40)), 30), D::zero());
}

TEST(SkyPass, CloudNoiseTilesAndSpreads) {
    const int n = 64;
    const auto a = SkyPass::CloudNoise(n);
    EXPECT_EQ(a, SkyPass::CloudNoise(n)) << "the same clouds every run";
    int lo = 255, hi = 0, seam = 0, inner = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            lo = std::min<int>(lo, a[y * n + x]);
            hi = std::max<int>(hi, a[y * n + x]);
        }
        // seam is the step from the last column to the first, which lie side by side when the
        // picture repeats; inner is an ordinary step between two neighbouring columns in the
        // middle, taken as the measure.
        seam = std::max(seam, std::abs(a[y * n + n - 1] - a[y * n]));
        inner = std::max(inner, std::abs(a[y * n + n / 2] - a[y * n + n / 2 - 1]));
    }
    // A nearly flat picture would pass the seam check too, so the values must also cover a good
    // part of the range.
    EXPECT_GT(hi - lo, 80);
    EXPECT_LE(seam, inner + 8) << "the right edge runs on into the left one";
}

TEST(ParticlePass, QuadsFaceTheViewer) {
    Engine e(EngineOptions{1, false});
    auto* ps = e.CreateObject("Fx")->AddComponent<ParticleSystem>();
    ps->main.startSize = 2.f;
    ps->Emit(3);
    const Quaternion view = Quaternion::Euler(0, 90, 0);
    const auto q = ParticlePass::Quads(*ps, view);
    // Three particles, each drawn as two triangles of three vertices.
    ASSERT_EQ(q.size(), 3u * 6 * ParticlePass::kFloatsPerVertex);
    // The offsets 0, 9 and 18 step from vertex to vertex, with the position in the first three
    // floats. They are written out by hand, so a change to the vertex layout must change them as
    // well.
    const Vector3 a(q[0], q[1], q[2]), b(q[9], q[10], q[11]), c(q[18], q[19], q[20]);
    const Vector3 facing = Vector3::Cross(b - a, c - a).Normalized();
    // The normal may point towards the viewer or away, depending on the winding, so only its line
    // is compared.
    EXPECT_NEAR(std::fabs(Vector3::Dot(facing, view * Vector3::forward)), 1.f, 1e-4f);
    // startSize is the full side of the quad, not half of it.
    EXPECT_NEAR(Vector3::Distance(a, b), 2.f, 1e-4f);
}

// Rain is drawn along its fall: a drop crossing the view makes a quad as long as the way it falls
// in the stretch time and as wide as its size; one falling straight at the viewer stays a sprite.
TEST(ParticlePass, StretchedParticlesLieAlongTheirMotion) {
    Engine e(EngineOptions{1, false});
    GameObject* o = e.CreateObject("Rain");
    o->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});  // it emits straight down
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startSize = 0.1f;
    ps->main.startSpeed = 20.f;
    // With no spread the drop moves exactly along the emitting direction, which the length and
    // direction checks below rely on.
    ps->shape.angle = 0.f;
    ps->renderer.velocityScale = 0.05f;
    ps->Emit(1);
    struct Case { const char* view; Quaternion rotation; float length, width; };
    // Seen from the side, the drop covers 20 * 0.05 = 1 in the stretch time and is 0.1 wide. Seen
    // along its fall, the motion has no length across the view, so the size of 0.1 is used both
    // ways.
    const Case cases[] = {{"level", Quaternion::identity, 20.f * 0.05f, 0.1f},
                          {"looking down the fall", Quaternion::Euler(90, 0, 0), 0.1f, 0.1f}};
    for (const Case& c : cases) {
        const auto q = ParticlePass::Quads(*ps, c.rotation);
        ASSERT_EQ(q.size(), 6u * ParticlePass::kFloatsPerVertex) << c.view;
        const auto corner = [&](int i) { return Vector3(q[i * 9], q[i * 9 + 1], q[i * 9 + 2]); };
        // Corners (-1,-1), (-1,1) and (1,1): the first pair spans the length, the second the width.
        EXPECT_NEAR(Vector3::Distance(corner(0), corner(1)), c.length, 1e-3f) << c.view;
        EXPECT_NEAR(Vector3::Distance(corner(1), corner(2)), c.width, 1e-3f) << c.view;
        // A square sprite has no long side, so the direction is checked only where the quad is
        // stretched; there it must be vertical, up or down.
        if (c.length > c.width) {
            EXPECT_NEAR(std::fabs((corner(1) - corner(0)).Normalized().y), 1.f, 1e-3f) << c.view;
        }
    }
}

// The particle pictures: solid in the middle, nothing at the edges; the puff's rim wanders (it is
// not a disc) and the spark reaches further along its four rays than between them.
TEST(ParticleSprites, PuffAndSparkHaveTheirShapes) {
    struct Case { const char* name; std::vector<uint8_t> px; int size; };
    const Case cases[] = {{"smoke", particle_sprites::Smoke(particle_sprites::kSmokeSize), particle_sprites::kSmokeSize},
                          {"spark", particle_sprites::Spark(particle_sprites::kSparkSize), particle_sprites::kSparkSize}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.px.size(), static_cast<size_t>(c.size * c.size * 4)) << c.name;
        // Pixels lie row by row with four bytes each, and alpha is the fourth.
        auto alpha = [&](int x, int y) { return static_cast<int>(c.px[(static_cast<size_t>(y) * c.size + x) * 4 + 3]); };
        const int mid = c.size / 2;
        EXPECT_GT(alpha(mid, mid), 180) << c.name;
        for (int corner : {0, c.size - 1}) {
            EXPECT_EQ(alpha(corner, corner), 0) << c.name;
            EXPECT_EQ(alpha(corner, mid), 0) << c.name << ": the picture's edge is clear";
        }
    }
    const auto& smoke = cases[0].px;
    const int n = particle_sprites::kSmokeSize;
    int lo = 255, hi = 0;
    // Walks 64 points round a circle at 0.3 of the picture's size and keeps the lowest and highest
    // alpha. A plain disc would give nearly the same value all the way round, so a wide range
    // shows the uneven rim.
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) / 64.0f * 6.2831853f;
        const int x = n / 2 + static_cast<int>(std::lround(std::cos(a) * n * 0.3f));
        const int y = n / 2 + static_cast<int>(std::lround(std::sin(a) * n * 0.3f));
        const int v = smoke[(static_cast<size_t>(y) * n + x) * 4 + 3];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GT(hi - lo, 30) << "a puff is lumpy round its rim";
    const auto& spark = cases[1].px;
    const int m = particle_sprites::kSparkSize, r = m * 3 / 10;
    auto sa = [&](int x, int y) { return static_cast<int>(spark[(static_cast<size_t>(y) * m + x) * 4 + 3]); };
    // The second point is 0.7 r out on both axes, and 0.7 * 1.414 is about 0.99, so both points
    // are almost equally far from the middle. The difference in alpha therefore comes from the
    // direction, not from the distance.
    EXPECT_GT(sa(m / 2 + r, m / 2), sa(m / 2 + r * 7 / 10, m / 2 + r * 7 / 10) + 40) << "a ray is brighter than between rays";
}

}  // namespace
}  // namespace smk
