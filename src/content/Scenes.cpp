#include "content/Scenes.h"

#include "content/DemoTour.h"
#include "content/MenuScene.h"
#include "engine/core/Engine.h"

namespace smk {

namespace {
// A square circuit of 400 m with rounded corners, driven by the demo car.
void BuildDemo(Engine& e) {
    GameObject* track = e.CreateObject("Circuit");
    GameObject* car = e.CreateObject("DemoCar", track);
    auto* tour = car->AddComponent<DemoTour>();
    constexpr float kHalf = 50.f;
    constexpr float kCut = 10.f;
    tour->wayPoints = {{-kHalf + kCut, 0, -kHalf}, {kHalf - kCut, 0, -kHalf}, {kHalf, 0, -kHalf + kCut},
                       {kHalf, 0, kHalf - kCut},   {kHalf - kCut, 0, kHalf},  {-kHalf + kCut, 0, kHalf},
                       {-kHalf, 0, kHalf - kCut},  {-kHalf, 0, -kHalf + kCut}};
    tour->speed = 25.f;
}
}  // namespace

void RegisterScenes(Engine& engine) {
    engine.scenes().Register(scenes::kDemo, scenes::kDemoIndex, BuildDemo);
    RegisterMenuScene(engine);
}

}  // namespace smk
