/*
 * Registers the boot and lobby scenes with their builder functions and holds the boot scene's
 * builder. BuildBoot sets up a camera with a plain dark background and a canvas with the title,
 * then the PreGameManager object and the run services of WeatherContent.
 */
#include "content/BootScene.h"

#include "content/DrivingScene.h"
#include "content/LobbyScene.h"
#include "content/WeatherContent.h"
#include "core/PreGameManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

namespace {
// The RectTransform is added here because the callers fetch it through RectTransform::Of straight
// afterwards.
GameObject* Widget(Engine& e, const char* name, GameObject* parent) {
    GameObject* g = e.CreateObject(name, parent);
    g->AddComponent<RectTransform>();
    return g;
}

GameObject* Screen(Engine& e, const char* title) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0.06f, 0.06f, 0.08f, 1);
    GameObject* canvas = Widget(e, "Canvas", nullptr);
    RectTransform::Of(*canvas).Stretch();
    canvas->AddComponent<Canvas>();
    GameObject* label = Widget(e, "Title", canvas);
    RectTransform::Of(*label).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1400, 140});
    auto* text = label->AddComponent<Text>();
    text->text = title;
    text->fontSize = 72;
    text->alignment = TextAnchor::MiddleCenter;
    return canvas;
}

void BuildBoot(Engine& e) {
    Screen(e, "SMOKELINE");
    auto* boot = e.CreateObject("PreGameManager")->AddComponent<PreGameManager>();
    Engine* engine = &e;
    // The callback runs later, when BuildBoot has long returned, and holds only the engine's
    // address, so the engine has to outlive the component.
    boot->enableMobileControls = [engine] { VehicleSettings::Of(*engine).SetMobileControllerEnabled(true); };
    WeatherContent::AddRunServices(e);
}

}  // namespace

void RegisterBootAndLobbyScenes(Engine& engine) {
    engine.scenes().Register(scenes::kBoot, scenes::kBootIndex, BuildBoot);
    engine.scenes().Register(scenes::kLobby, scenes::kLobbyIndex, BuildLobbyScene);
}

}  // namespace smk
