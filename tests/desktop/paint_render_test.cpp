// The car paint as drawn: a body carries no texture layout of its own (every vertex of a car's
// body has the same texture point), so its mud and flakes must be laid on by its shape. The mud
// lies heaviest low down, and the flakes speckle a panel instead of tinting it evenly.
#include <gtest/gtest.h>

#include <cmath>

#include "GlTestWindow.h"
#include "desktop/GlRenderer.h"
#include "desktop/ShaderCatalog.h"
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

// A panel 2 m long and 1.2 m tall standing on the ground, its texture point the same everywhere,
// seen square from the side (+x) so it fills the middle of the picture.
struct PaintStage {
    Engine engine{EngineOptions{1, false}};
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<Material> paint = std::make_shared<Material>(ShaderCatalog::MakeShader(MaterialKind::CarPaint));

    PaintStage() {
        renderer = std::make_unique<GlRenderer>(engine.log());
        renderer->SetQuality(QualityLevel::High);
        RenderRegistry::Of(engine).SetScreenSize(kWidth, kHeight);
        GameObject* cam = engine.CreateObject("Cam");
        cam->SetTag(Camera::kMainCameraTag);
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black;
        camera->fieldOfView = 30.0f;
        cam->transform().SetPosition({5.0f, 0.7f, 0.0f});
        cam->transform().LookAt({0.0f, 0.7f, 0.0f});
        GameObject* sun = engine.CreateObject("Sun");
        sun->transform().SetEulerAngles({30.0f, -90.0f, 0.0f});  // from behind the camera, a little above
        sun->AddComponent<Light>()->type = LightType::Directional;
        RenderSettings::Of(engine).ambientSkyColor = {0.3f, 0.3f, 0.3f, 1.f};
        Mesh box = ProceduralMesh::Box({0.2f, 1.2f, 2.0f});
        std::vector<Vector3> v = box.vertices();
        for (Vector3& p : v) p.y += 0.7f;  // the body's own coordinates start at the ground
        box.SetVertices(std::move(v));
        box.SetUVs(std::vector<Vector2>(box.vertices().size(), Vector2(0.0f, 1.0f)));
        GameObject* g = engine.CreateObject("Panel");
        g->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(box)));
        g->AddComponent<MeshRenderer>(Renderer::MaterialList{paint});
        paint->SetColor("_Color", {0.8f, 0.05f, 0.05f, 1.0f});
        paint->SetFloat("_Opaque", 0.0f);
        paint->SetFloat("_MetallicReflection", 0.0f);
    }
    std::shared_ptr<Texture> Shot() {
        engine.Step(1, 1.0 / 60);
        renderer->RenderFrame(engine, kWidth, kHeight);
        return renderer->ReadScreen(kWidth, kHeight);
    }
};

// Rows of the picture across the panel's middle: `from` and `to` as shares of its height (0 top).
Rect Band(float from, float to) {
    const float top = kHeight * 0.5f - 180.0f, height = 360.0f;
    return Rect(kWidth * 0.5f - 150.0f, top + from * height, 300.0f, (to - from) * height);
}

std::shared_ptr<Texture> RowsGoingDark(int size) {
    // A map of where mud gathers that fills up toward its bottom rows, as the game's own does.
    auto t = std::make_shared<Texture>("Mud", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float v = static_cast<float>(y) / static_cast<float>(size - 1);
            t->SetPixel(x, y, Color(v, v, v, 1.0f));
        }
    return t;
}

TEST(CarPaintRender, MudLiesHeaviestAtTheSillsOfABodyWithoutATextureLayout) {
    testing::GlTestWindow window_;
    SMK_REQUIRE_WINDOW(window_);
    PaintStage s;
    s.paint->SetTexture("_DirtMap", RowsGoingDark(64));
    s.paint->SetFloat("_DirtIntensity", 1.0f);
    auto shot = s.Shot();
    const Color high = MeanColor(*shot, Band(0.05f, 0.25f));
    const Color low = MeanColor(*shot, Band(0.75f, 0.95f));
    EXPECT_GT(high.r, 2.0f * high.g) << "the upper panel shows its red paint";
    EXPECT_GT(low.g, high.g + 0.05f) << "the lower panel is under the mud's brown";
    EXPECT_LT(low.r - low.g, 0.5f * (high.r - high.g));
}

TEST(CarPaintRender, FlakesSpeckleAPanelWhoseTexturePointNeverChanges) {
    testing::GlTestWindow window_;
    SMK_REQUIRE_WINDOW(window_);
    PaintStage s;
    // How much the brightness jumps from one pixel to the next: speckle, not a smooth shading.
    auto grain = [&s] {
        auto shot = s.Shot();
        const Rect r = Band(0.2f, 0.8f);
        double jumps = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x + 1 < static_cast<int>(r.xMax()); ++x) {
                jumps += std::abs(testing::Luma(shot->GetPixel(x + 1, y)) - testing::Luma(shot->GetPixel(x, y)));
                ++n;
            }
        return jumps / n;
    };
    const double plain = grain();
    auto flakes = std::make_shared<Texture>("Flakes", 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool glint = (x * 5 + y * 3) % 4 == 0;
            flakes->SetPixel(x, y, glint ? Color(0.9f, 0.2f, 1.0f, 1.0f) : Color(0.5f, 0.5f, 0.6f, 1.0f));
        }
    flakes->filter = TextureFilter::Point;
    s.paint->SetTexture("_FlakeTex", flakes);
    s.paint->SetFloat("_FlakeTexDimension", 10.0f);
    s.paint->SetFloat("_MetallicReflection", 1.0f);
    const double metallicPlain = [&] {
        s.paint->SetTexture("_FlakeTex", nullptr);
        const double d = grain();
        s.paint->SetTexture("_FlakeTex", flakes);
        return d;
    }();
    const double speckled = grain();
    EXPECT_LT(plain, 0.005) << "a flat panel shades smoothly";
    EXPECT_LT(metallicPlain, 0.005);
    EXPECT_GT(speckled, 4.0 * metallicPlain + 0.005) << "flakes make the brightness jump from point to point";
}

}  // namespace
}  // namespace smk
