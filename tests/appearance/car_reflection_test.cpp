// A car's reflection: the scene's cube map goes into every `_Cube` of its paint (never the glass
// without one): a menu car's at the end of its first frame, a drive car's a second after its
// styling asks and again at once on every weather change.
#include <gtest/gtest.h>

#include "car_wear_scene.h"
#include "engine/render/RenderSettings.h"
#include "environment/WeatherManager.h"

namespace smk {
namespace {

using wear_test::Scene;

TEST(CarReflection, AMenuCarTakesTheScenesCubeMapAtTheEndOfItsFirstFrame) {
    Scene s;
    auto cube = std::make_shared<CubeTexture>("Garage", 4);
    RenderSettings::Of(s.engine).customReflection = cube;
    wear_test::Car car = s.MakeCar(true, [](GameObject& root) { root.GetComponent<SetMaterialsCubemap>()->SetIsMenu(true); });
    s.Steps(1);
    EXPECT_EQ(car.paint()->GetCube("_Cube"), cube);
    EXPECT_TRUE(car.glass->materials().front()->values().empty()) << "glass has no _Cube";
    EXPECT_FALSE(s.sharedPaint->GetCube("_Cube")) << "the car's own paint, not the shared one";
}

TEST(CarReflection, ADriveCarTakesItASecondAfterItsStylingAndAtOnceOnAWeatherChange) {
    Scene s;
    auto* weather = s.engine.CreateObject("Weather")->AddComponent<WeatherManager>();
    auto noon = std::make_shared<CubeTexture>("Noon", 4);
    auto storm = std::make_shared<CubeTexture>("Storm", 4);
    RenderSettings::Of(s.engine).customReflection = noon;
    wear_test::Car car = s.MakeCar();
    s.Steps(1);
    EXPECT_FALSE(car.paint()->GetCube("_Cube")) << "a drive car waits for its styling";
    car.root->GetComponent<SetMaterialsCubemap>()->SetMaterialCubemap();
    s.Seconds(0.8);
    EXPECT_FALSE(car.paint()->GetCube("_Cube"));
    s.Seconds(0.4);
    EXPECT_EQ(car.paint()->GetCube("_Cube"), noon);
    RenderSettings::Of(s.engine).customReflection = storm;
    weather->OnWeatherChange.Invoke();
    EXPECT_EQ(car.paint()->GetCube("_Cube"), storm) << "no wait on a weather change";
    s.engine.Destroy(car.root);
    s.Steps(1);
    weather->OnWeatherChange.Invoke();  // a destroyed car no longer listens
}

}  // namespace
}  // namespace smk
