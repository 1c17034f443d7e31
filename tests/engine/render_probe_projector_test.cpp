// Reflection probe requests and projector data as the sky capture and the car's neon use them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Projector.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderRegistry.h"

namespace smk {
namespace {

// Plays the renderer's part by hand: a request creates the cube right away, and it counts as
// finished only once MarkRendered is called. The second test covers projectors, which the registry
// lists while their object is active and which skip the layers set in a bit mask.
TEST(ReflectionProbe, RenderRequestGivesACubeOfItsResolutionUntilTheRendererFinishes) {
    Engine engine{EngineOptions{1, false}};
    auto* probe = engine.CreateObject("SkyProbe")->AddComponent<ReflectionProbe>();
    EXPECT_EQ(probe->texture(), nullptr);
    struct Case { int asked, kept; };
    // Sizes outside the limits are moved to the nearest one: 1 is raised to the minimum and 100000
    // lowered to the maximum.
    for (Case c : {Case{64, 64}, Case{1, ReflectionProbe::kMinResolution}, Case{100000, ReflectionProbe::kMaxResolution}}) {
        probe->SetResolution(c.asked);
        EXPECT_EQ(probe->resolution(), c.kept);
    }
    probe->SetResolution(64);
    // The id belongs to this request and is what the caller polls with. The texture can be fetched
    // already, before anything has been drawn into it.
    const int id = probe->RenderProbe();
    ASSERT_NE(probe->texture(), nullptr);
    EXPECT_EQ(probe->texture()->size(), 64);
    EXPECT_TRUE(probe->renderRequested());
    EXPECT_FALSE(probe->IsFinishedRendering(id));
    probe->MarkRendered();
    EXPECT_TRUE(probe->IsFinishedRendering(id));
    EXPECT_FALSE(probe->renderRequested());
    auto first = probe->texture();
    // A repeated request must reuse the cube, so that materials already holding it see the new
    // picture.
    probe->RenderProbe();
    EXPECT_EQ(probe->texture(), first) << "the same size keeps the same cube";
    EXPECT_EQ(RenderRegistry::Of(engine).reflectionProbes().size(), 1u);
}

TEST(Projector, ShownProjectorsAreListedAndIgnoreTheirLayers) {
    Engine engine{EngineOptions{1, false}};
    GameObject* neonObj = engine.CreateObject("Neon");
    auto* neon = neonObj->AddComponent<Projector>();
    auto* shadow = engine.CreateObject("Shadow")->AddComponent<Projector>();
    neon->material = std::make_shared<Material>(nullptr, "Neon");
    // Bit n stands for layer n, so this mask covers layer 9 and nothing else.
    neon->ignoreLayers = 1u << 9;
    EXPECT_TRUE(neon->IgnoresLayer(9));
    EXPECT_FALSE(neon->IgnoresLayer(0));
    auto& reg = RenderRegistry::Of(engine);
    EXPECT_EQ(reg.projectors().size(), 2u);
    neonObj->SetActive(false);
    // ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(reg.projectors().size(), 1u);
    EXPECT_EQ(reg.projectors().front(), shadow);
}

}  // namespace
}  // namespace smk
