// The scene's render settings go back to their defaults when a scene unloads.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace smk {
namespace {

// Loads two scenes in turn: the first overwrites the settings, and the second records in its
// builder what it finds, which proves that the reset comes before the build and not after it. A
// freshly made RenderSettingsValues serves as the yardstick, so most of the comparisons follow the
// defaults when those change. The other test follows how the registry picks the sun.
TEST(RenderSettings, SceneUnloadPutsEveryValueBackToItsDefault) {
    Engine engine{EngineOptions{1, false}};
    const RenderSettingsValues defaults;
    // Starts false, so the test also fails if the second builder never runs.
    bool secondSceneSawDefaults = false;
    engine.scenes().Register("Drive", 2, [](Engine& e) {
        RenderSettings& rs = RenderSettings::Of(e);
        rs.fog = true;
        rs.fogColor = Color(0.3f, 0.3f, 0.4f, 1);
        rs.fogStartDistance = -80.0f;
        rs.fogEndDistance = 400.0f;
        rs.SetAmbientLight(Color(0.1f, 0.2f, 0.3f, 1));
        rs.skybox = std::make_shared<Material>(nullptr, "Sky");
        rs.customReflection = std::make_shared<CubeTexture>("Reflection", 4);
        rs.reflectionIntensity = 0.5f;
    });
    engine.scenes().Register("Menu", 1, [&](Engine& e) {
        const RenderSettings& rs = RenderSettings::Of(e);
        secondSceneSawDefaults = !rs.fog && rs.skybox == nullptr && rs.customReflection == nullptr;
    });
    engine.scenes().LoadScene("Drive");
    // Runs one frame after the request, so that the scene is built by the time its values are
    // read.
    engine.Frame(0.1);
    // The same reference is read after the second load too: the settings object stays and is reset
    // in place.
    RenderSettings& rs = RenderSettings::Of(engine);
    ASSERT_TRUE(rs.fog);
    EXPECT_EQ(rs.ambientLight(), Color(0.1f, 0.2f, 0.3f, 1));
    // Loading the first scene may have counted as well, so only the difference is checked: one
    // scene change, one reset.
    const int resets = rs.resetCount();
    engine.scenes().LoadScene("Menu");
    engine.Frame(0.1);
    EXPECT_TRUE(secondSceneSawDefaults) << "the next scene is built on defaults";
    EXPECT_EQ(rs.resetCount(), resets + 1);
    EXPECT_EQ(rs.fog, defaults.fog);
    EXPECT_EQ(rs.fogColor, defaults.fogColor);
    EXPECT_EQ(rs.fogStartDistance, defaults.fogStartDistance);
    EXPECT_EQ(rs.fogEndDistance, defaults.fogEndDistance);
    EXPECT_EQ(rs.fogMode, FogMode::Linear);
    EXPECT_EQ(rs.ambientSkyColor, defaults.ambientSkyColor);
    EXPECT_EQ(rs.skybox, nullptr);
    EXPECT_EQ(rs.customReflection, nullptr);
    EXPECT_EQ(rs.reflectionIntensity, defaults.reflectionIntensity);
}

TEST(RenderSettings, SunIsTheNamedLightOrElseTheBrightestDirectionalOne) {
    Engine engine{EngineOptions{1, false}};
    auto make = [&](const char* name, LightType type, float intensity) {
        auto* l = engine.CreateObject(name)->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        return l;
    };
    auto& reg = RenderRegistry::Of(engine);
    EXPECT_EQ(reg.sun(), nullptr);
    // Stronger than both directional lights, yet passed over, because a point light cannot be the
    // sun.
    make("Lamp", LightType::Point, 5.0f);
    Light* dim = make("Moon", LightType::Directional, 0.3f);
    Light* bright = make("Sun", LightType::Directional, 1.2f);
    EXPECT_EQ(reg.sun(), bright);
    // A light named in the settings wins even though 0.3 is weaker than 1.2.
    RenderSettings::Of(engine).sun = dim;
    EXPECT_EQ(reg.sun(), dim);
    // The setting is not cleared here, so sun() has to notice by itself that the named light is
    // gone. The lamp and the bright light remain, hence two.
    engine.DestroyImmediate(&dim->gameObject());
    EXPECT_EQ(reg.sun(), bright) << "a destroyed sun falls back to the brightest light";
    EXPECT_EQ(reg.lights().size(), 2u);
}

}  // namespace
}  // namespace smk
