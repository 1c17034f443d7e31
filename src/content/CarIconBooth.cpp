/*
 * Sets up a small scene that shows one car's menu model on a round floor, ready to be
 * photographed. Registering only stores a builder; lights, floor, camera and car are made when the
 * scene is loaded.
 */
#include "content/CarIconBooth.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace smk {

namespace {
// A three-quarter view from the front left, a little above the roof line, as a showroom photo.
constexpr Vector3 kCameraAt{-4.5f, 1.75f, 6.1f};
constexpr Vector3 kLookAt{0.0f, 0.62f, 0.1f};
constexpr float kFieldOfView = 30.0f;
constexpr Color kBackdrop{0.12f, 0.14f, 0.18f, 1.0f};
constexpr Color kFloor{0.2f, 0.21f, 0.24f, 1.0f};
constexpr Color kAmbient{0.5f, 0.52f, 0.58f, 1.0f};
constexpr float kFloorRadius = 3.4f;
constexpr float kFloorHeight = 0.02f;
constexpr int kFloorSegments = 64;
constexpr float kKeyIntensity = 1.15f;

void BuildBooth(Engine& e, const std::string& car) {
    RenderSettings& rs = RenderSettings::Of(e);
    rs.fog = false;
    rs.SetAmbientLight(kAmbient);
    GameObject* sun = e.CreateObject("Key");
    // Yaw 140 points about (0.64, -0.77) in X and Z, nearly the camera's own heading of (0.6,
    // -0.8), so the light falls on the sides the picture shows.
    sun->transform().SetEulerAngles({48.0f, 140.0f, 0.0f});
    auto* key = sun->AddComponent<Light>();
    key->type = LightType::Directional;
    key->intensity = kKeyIntensity;
    key->shadows = LightShadows::Soft;
    GameObject* floor = e.CreateObject("Floor");
    floor->AddComponent<MeshFilter>(
        std::make_shared<Mesh>(ProceduralMesh::Cylinder(kFloorRadius, kFloorHeight, kFloorSegments)));
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(StandardShaders::Of(e).Lit(kFloor, "Floor"));
    GameObject* cam = e.CreateObject("IconCamera");
    cam->SetTag(Camera::kMainCameraTag);
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = kFieldOfView;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = kBackdrop;
    // The view runs along (4.5, -1.13, -6.0): 7.5 m across the ground and 1.13 m down, a tilt of
    // about 8.6 degrees.
    cam->transform().SetPositionAndRotation(kCameraAt, Quaternion::LookRotation(kLookAt - kCameraAt));
    // An unknown car is logged and the scene still loads, with an empty floor.
    if (auto tpl = Resources::Of(e).LoadTemplate("MenuVehicles/" + car)) {
        tpl->Instantiate(e, nullptr);
    } else {
        e.log().Error("No menu model for " + car);
    }
}
}  // namespace

void RegisterCarIconBooth(Engine& engine, const std::string& car) {
    // `car` is captured by reference, so a changed name takes effect at the next load. The
    // caller's string must live as long as the scene can be loaded.
    engine.scenes().Register(CarIconBooth::kScene, CarIconBooth::kBuildIndex, [&car](Engine& e) {
        Engine::BuildScope scope(e);
        BuildBooth(e, car);
    });
}

}  // namespace smk
