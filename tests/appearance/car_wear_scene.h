/*
 * Sets up an engine with an in-memory store and stand-alone wear textures, in which tests build a
 * car, lay ground or a wall, and move time on in fixed steps. The scene registers the store and
 * the textures on construction, so they are there before a car's components wake. A car is put
 * together inside one build scope: renderers first, then the paint register that collects them,
 * then damage and dirt. The car handed back holds plain pointers into the engine and must not
 * outlive its scene. Tests read the outcome from the car's materials, its components or the store.
 */
#pragma once
// A scene for a car's wear: a car of the vehicle package with its name, its paint register, its
// damage and its dirt, painted with one material that shows wear and one (the glass) that does
// not; flat ground of a chosen material, walls, and a saved store in memory.
#include <functional>
#include <memory>
#include <string>

#include "../engine/flat_ground.h"
#include "appearance/CarDamageAndContact.h"
#include "appearance/SetMaterialsCubemap.h"
#include "appearance/VehicleDirtManager.h"
#include "core/CarNameHolder.h"
#include "core/IsMenu.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/VehicleSettings.h"

namespace smk::wear_test {

// The step and the steps per second describe the same clock and must change together: 50 steps of
// 0.02 s are one second.
constexpr double kStep = 0.02;
constexpr int kStepsPerSecond = 50;
constexpr const char* kCarName = "Kestrel";

// Each call makes a new shader and material, so two callers never share values. The property list
// decides what the wear code can write, and tests rely on `_Cube` being among them.
inline std::shared_ptr<Material> PaintMaterial() {
    using P = PropertyType;
    return std::make_shared<Material>(std::make_shared<Shader>(
        "Paint", std::vector<ShaderProperty>{{"_Color", P::Color}, {"_DamageTex", P::Texture},
                                             {"_DamageIntensity", P::Float}, {"_DirtMap", P::Texture},
                                             {"_DirtTex", P::Texture}, {"_DirtIntensity", P::Float}, {"_Cube", P::Cube}}));
}
inline std::shared_ptr<Material> GlassMaterial() {
    return std::make_shared<Material>(
        std::make_shared<Shader>("Glass", std::vector<ShaderProperty>{{"_Color", PropertyType::Color}}));
}

// Owns nothing: the engine owns the objects, and the pointers stay null until MakeCar fills them.
struct Car {
    GameObject* root = nullptr;
    CarController* controller = nullptr;
    CarDamageAndContact* damage = nullptr;
    VehicleDirtManager* dirt = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* glass = nullptr;
    // Gives the material in use on this car's body, which is not the scene's sharedPaint once the
    // car has been painted.
    std::shared_ptr<Material> paint() const { return body->materials().front(); }
};

struct Scene {
    Scene() : engine({1, false}), store(std::make_shared<MemorySavedStore>()) {
        engine.services().Set<ISavedStore>(store);
        Resources& res = Resources::Of(engine);
        // Each loader captures its own shared pointer and hands out the same texture every time,
        // so a test can compare a material's texture with the scene's member by identity.
        res.RegisterTexture(CarDamageAndContact::kDamageTexPath, [t = scratch] { return t; });
        res.RegisterTexture(VehicleDirtManager::kDirtMapPath, [t = dirtMap] { return t; });
        res.RegisterTexture(VehicleDirtManager::kDirtTexPath, [t = dirtAlbedo] { return t; });
    }
    void Steps(int n) { engine.Step(n, kStep); }
    // Rounds to the nearest whole step, because 0.4 s times 50 could come out a hair under 20 and
    // a plain cast would then lose a step.
    void Seconds(double s) { Steps(static_cast<int>(s * kStepsPerSecond + 0.5)); }

    GameObject* Ground(std::shared_ptr<PhysicsMaterial> material, float half = 500.0f) {
        return &test::FlatGround(engine, half, std::move(material))->gameObject();
    }
    GameObject* Asphalt() { return Ground(VehicleSettings::Of(engine).asphaltMaterial); }
    // Each call makes a new material that differs from the asphalt held in the vehicle settings.
    GameObject* Dirt() { return Ground(std::make_shared<PhysicsMaterial>("Dirt")); }
    // A wall across the road `z` metres ahead, of no particular material.
    BoxCollider* Wall(float z) {
        GameObject* w = engine.CreateObject("Wall");
        // The centre is at 1.5 and the box is 3 high, so the wall stands on the ground at y = 0.
        // It is 1 thick, which puts the face towards the car at z - 0.5.
        w->transform().SetPosition({0.0f, 1.5f, z});
        auto* box = w->AddComponent<BoxCollider>();
        box->SetSize({30.0f, 3.0f, 1.0f});
        return box;
    }

    // A car; `menu` makes it a menu display car; `extra` adds components before any of them wakes.
    Car MakeCar(bool menu = false, const std::function<void(GameObject&)>& extra = {}) {
        Car c;
        // Lasts until the function returns, so nothing added below wakes before the car is
        // complete.
        Engine::BuildScope scope(engine);
        BuiltCar built = CarBuilder::Build(engine, {});
        c.root = built.root;
        c.controller = built.controller;
        c.root->transform().SetPosition({0.0f, 0.05f, 0.0f});
        if (menu) c.root->AddComponent<IsMenu>();
        c.root->AddComponent<CarNameHolder>()->CarName = kCarName;
        GameObject* bodyObject = engine.CreateObject("Body Paint", c.root);
        c.body = bodyObject->AddComponent<MeshRenderer>();
        // Cars of one scene start from the same paint material, which lets a test check that wear
        // on one car leaves the shared one untouched.
        c.body->SetSharedMaterial(sharedPaint);
        c.glass = engine.CreateObject("Glass", c.root)->AddComponent<MeshRenderer>();
        c.glass->SetSharedMaterial(GlassMaterial());
        // The name tag's renderer is no paint.
        engine.CreateObject(SetMaterialsCubemap::kNameTagObjectName, c.root)
            ->AddComponent<MeshRenderer>()
            ->SetSharedMaterial(PaintMaterial());
        auto* paint = c.root->AddComponent<SetMaterialsCubemap>();
        // Must follow the creation of the renderers above, as it lists those present at this
        // moment.
        paint->FindMeshrenders();
        c.damage = c.root->AddComponent<CarDamageAndContact>();
        c.dirt = c.root->AddComponent<VehicleDirtManager>();
        c.dirt->SetIsMenu(menu);
        // Runs last, so the callback can reach every component added above. The test is needed
        // because calling an empty std::function throws.
        if (extra) extra(*c.root);
        return c;
    }
    void Throttle(CarController& car, double seconds) {
        // A part of a step counts as a whole one here: 0.025 s is 1.25 steps and drives for 2,
        // where Seconds would round to 1.
        for (int i = 0; i < seconds * kStepsPerSecond; ++i) {
            HeldDriverInputs::On(car).value.throttle = 1.0f;
            Steps(1);
        }
        HeldDriverInputs::On(car).value.throttle = 0.0f;
    }
    // Returns -1 when no dirt has been saved for the car, which keeps that apart from a saved 0.
    float StoredDirt() const { return store->GetFloat(std::string(kCarName) + "_Dirty", -1.0f); }

    // The textures and the paint are declared before the engine, so they exist when the
    // constructor registers them and are released after the engine is gone.
    std::shared_ptr<Texture> scratch = std::make_shared<Texture>("Scratch", 2, 2);
    std::shared_ptr<Texture> dirtMap = std::make_shared<Texture>("DirtMap", 2, 2);
    std::shared_ptr<Texture> dirtAlbedo = std::make_shared<Texture>("DirtAlbedo", 2, 2);
    std::shared_ptr<Material> sharedPaint = PaintMaterial();
    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
};

}  // namespace smk::wear_test
