// A car's reflection: the scene's cube map goes into every `_Cube` of its paint (never the glass
// without one): a menu car's at the end of its first frame, a drive car's a second after its
// styling asks and again at once on every weather change.
#include <gtest/gtest.h>

#include "appearance/SetMaterialCubemapSkinnedMesh.h"
#include "car_wear_scene.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "environment/WeatherManager.h"

namespace smk {
namespace {

using wear_test::Scene;

TEST(CarReflection, AMenuCarTakesTheScenesCubeMapAtTheEndOfItsFirstFrame) {
    Scene s;
    auto cube = std::make_shared<CubeTexture>("Garage", 4);
    RenderSettings::Of(s.engine).customReflection = cube;
    // MakeCar's menu argument does not reach the paint register, so its menu flag is set here, in
    // the callback that runs before any component wakes.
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
    // The wait counts from this call and not from the car's creation.
    car.root->GetComponent<SetMaterialsCubemap>()->SetMaterialCubemap();
    // At 50 steps a second this is 40 steps, and the next wait adds 20. The checks therefore fall
    // at 0.8 s and 1.2 s, on either side of the one-second delay.
    s.Seconds(0.8);
    EXPECT_FALSE(car.paint()->GetCube("_Cube"));
    s.Seconds(0.4);
    EXPECT_EQ(car.paint()->GetCube("_Cube"), noon);
    RenderSettings::Of(s.engine).customReflection = storm;
    // The listener runs inside Invoke, so the new map is checked without a step in between.
    weather->OnWeatherChange.Invoke();
    EXPECT_EQ(car.paint()->GetCube("_Cube"), storm) << "no wait on a weather change";
    // The step after Destroy gives the engine a frame to take the car down before the weather
    // changes again.
    s.engine.Destroy(car.root);
    s.Steps(1);
    weather->OnWeatherChange.Invoke();  // a destroyed car no longer listens
}

TEST(CarReflection, ASkinnedFigureTakesTheCubeMapATenthOfASecondAfterItStartsAndOnlyThen) {
    Scene s;
    auto* weather = s.engine.CreateObject("Weather")->AddComponent<WeatherManager>();
    auto noon = std::make_shared<CubeTexture>("Noon", 4);
    RenderSettings::Of(s.engine).customReflection = noon;
    SetMaterialCubemapSkinnedMesh* figure = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    MeshRenderer* hat = nullptr;
    {
        // The scope keeps the components from waking until the whole figure is put together and
        // its renderers are listed.
        Engine::BuildScope scope(s.engine);
        GameObject* driver = s.engine.CreateObject("Driver");
        skin = s.engine.CreateObject("Skin", driver)->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMaterial(wear_test::PaintMaterial());
        auto* cloth = s.engine.CreateObject("Cloth", driver)->AddComponent<SkinnedMeshRenderer>();
        cloth->SetSharedMaterial(wear_test::GlassMaterial());  // no _Cube
        hat = s.engine.CreateObject("Hat", driver)->AddComponent<MeshRenderer>();
        hat->SetSharedMaterial(wear_test::PaintMaterial());  // not skinned: not listed
        figure = driver->AddComponent<SetMaterialCubemapSkinnedMesh>();
        // The renderers are collected at this call, so it has to come after the children that
        // carry them.
        figure->FindMeshRenders();
    }
    // The skin and the cloth are listed, in the order they were created, and the hat is not. The
    // count must hold before meshRenders[1] is read below.
    ASSERT_EQ(figure->meshRenders.size(), 2u);
    // Four steps make 0.08 s and the two after them 0.12 s, so the tenth of a second passes
    // between the two checks.
    s.Steps(4);  // 0.08 s
    EXPECT_FALSE(skin->materials().front()->GetCube("_Cube"));
    s.Steps(2);
    EXPECT_EQ(skin->materials().front()->GetCube("_Cube"), noon);
    EXPECT_TRUE(figure->meshRenders[1]->materials().front()->values().empty()) << "cloth without _Cube";
    // The hat's material does offer `_Cube`, so it stays empty because of its renderer's type and
    // not because of its shader.
    EXPECT_FALSE(hat->sharedMaterials().front()->GetCube("_Cube"));
    RenderSettings::Of(s.engine).customReflection = std::make_shared<CubeTexture>("Storm", 4);
    weather->OnWeatherChange.Invoke();
    // Ten steps are 0.2 s, twice the starting delay, so a reaction to the weather that came late
    // would be caught as well.
    s.Steps(10);
    EXPECT_EQ(skin->materials().front()->GetCube("_Cube"), noon) << "a figure does not follow the weather";
}

TEST(CarReflection, TheRegisterFindsItsShadowProjectorAndTheCarsNetworkIdentity) {
    Scene s;
    // Both projectors sit one level deeper, under "Under", so the search has to go below the car's
    // direct children. The shadow is created before the neon, which makes it the first one found.
    wear_test::Car car = s.MakeCar(false, [&s](GameObject& root) {
        root.AddComponent<NetworkView>();
        GameObject* under = s.engine.CreateObject("Under", &root);
        s.engine.CreateObject("Shadow", under)->AddComponent<Projector>();
        s.engine.CreateObject("Neon", under)->AddComponent<Projector>();
    });
    auto* paint = car.root->GetComponent<SetMaterialsCubemap>();
    // Building the car only lists its renderers; the projector stays null until it is asked for.
    EXPECT_FALSE(paint->shadowProjector);
    paint->GetShadowProjector();
    ASSERT_TRUE(paint->shadowProjector);
    EXPECT_EQ(paint->shadowProjector->gameObject().name(), "Shadow") << "the first projector among the children";
    paint->GetView();
    EXPECT_EQ(paint->view.Get(), car.root->GetComponent<NetworkView>());
}

}  // namespace
}  // namespace smk
