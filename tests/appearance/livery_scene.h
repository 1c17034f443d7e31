/*
 * Builds the fixture for livery tests: an engine with a saved store, a two-car catalogue and two
 * flake textures, and a car whose parts each stand for one case the livery code must tell apart. A
 * Scene comes first, since it puts the store and the resources into its engine; BuildCar then
 * takes that engine and assembles the car under one root. The paint component is the hub: the dirt
 * manager and both projectors are tied to it, and the loader is set up after them on the same
 * root. The returned LiveryCar only points into the engine's objects, so it must not be used after
 * the engine is gone.
 */
#pragma once
// A car for the livery: its name, a paint register with body paint (the real car-paint shader), a
// main glass and a side window, a rim, a material that is paint and rim at once, one that is none
// of them and a name tag; the blob shadow and the neon projectors; an exhaust; its dirt; a network
// identity and the livery loader. The catalogue knows two cars with distinct stock liveries.
#include <memory>
#include <string>

#include "../core/FakeSceneManager.h"
#include "appearance/CarLiveryLoader.h"
#include "appearance/SetMaterialsCubemap.h"
#include "appearance/VehicleDirtManager.h"
#include "core/CarNameHolder.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "menu/GameData.h"
#include "vehicle/CarExhaust.h"

namespace smk::livery_test {

constexpr double kFrame = 1.0 / 60.0;

// Body, specular, reflection, glass, rim and nitrous colours all differ from one another, so a
// colour written to the wrong property shows up in a comparison. The neon is black, the same
// colour BuildCar gives the neon material.
inline CarBodyColor StockKestrel() {
    CarBodyColor l;
    l.carBodyColor = {0.85f, 0.1f, 0.1f, 1.0f};
    l.specularColor = {0.6f, 0.6f, 0.6f, 1.0f};
    l.reflectionColor = {0.9f, 0.95f, 1.0f, 1.0f};
    l.opaqueLevel = 3;
    l.metallicGlossLevel = 0.4f;
    l.flakeLevel = 1;
    l.smokeColor = {0.8f, 0.8f, 0.8f, 1.0f};
    l.glassColor = {0.05f, 0.05f, 0.08f, 0.6f};
    l.rimColor = {0.7f, 0.7f, 0.72f, 1.0f};
    l.nosColor = {0.2f, 0.4f, 1.0f, 1.0f};
    l.neonColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return l;
}

// Kestrel stands second, so a lookup by name that falls back to the first entry yields the green
// Nimbus instead of the red car. Nimbus sets only its body and glass colours; its other livery
// fields keep the defaults of CarBodyColor. Each call builds a new catalogue, so changes made by
// one test don't reach another.
inline std::shared_ptr<GameData> Catalogue() {
    auto data = std::make_shared<GameData>();
    CarClass first, second;
    first.CarName = "Nimbus";
    first.StockCarColor.carBodyColor = {0.2f, 0.8f, 0.5f, 1.0f};
    first.StockCarColor.glassColor = {0.1f, 0.1f, 0.1f, 0.45f};
    second.CarName = "Kestrel";
    second.StockCarColor = StockKestrel();
    data->CarList = {first, second};
    DriverClass driver;
    driver.DriverName = "Ace";
    data->DriverList = {driver};
    return data;
}

// Gives the material a shader of its own that declares exactly the listed properties, for parts
// that must differ from the standard shaders in what they declare.
inline std::shared_ptr<Material> Make(const std::string& name, std::vector<ShaderProperty> props) {
    return std::make_shared<Material>(std::make_shared<Shader>(name, std::move(props)), name);
}

// The raw pointers own nothing. The two shared materials are kept so that a test can still reach
// the ones BuildCar assigned, even if a renderer has since been given others.
struct LiveryCar {
    GameObject* root = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* mainGlass = nullptr;
    MeshRenderer* sideGlass = nullptr;
    MeshRenderer* rim = nullptr;
    MeshRenderer* both = nullptr;
    MeshRenderer* plain = nullptr;
    MeshRenderer* tag = nullptr;
    SetMaterialsCubemap* paint = nullptr;
    CarLiveryLoader* loader = nullptr;
    CarExhaust* exhaust = nullptr;
    VehicleDirtManager* dirt = nullptr;
    std::shared_ptr<Material> sharedPaint, neonMaterial;

    // Reads through the renderer, so it returns the material in use now, which need not be
    // sharedPaint. The renderer must hold at least one material.
    Material& Body() const { return *body->materials().front(); }
    Material& Glass() const { return *mainGlass->materials().front(); }
};

inline MeshRenderer* Part(Engine& e, GameObject* parent, const std::string& name, std::shared_ptr<Material> m) {
    auto* r = e.CreateObject(name, parent)->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
}

// Builds the car (as a template would) under `parent`.
inline LiveryCar BuildCar(Engine& e, const std::string& name, GameObject* parent = nullptr) {
    using P = PropertyType;
    LiveryCar c;
    // Stays open until the function returns, so all objects below are created and wired up within
    // one build scope.
    Engine::BuildScope scope(e);
    const StandardShaders& shaders = StandardShaders::Of(e);
    c.root = e.CreateObject("Car " + name, parent);
    c.root->AddComponent<CarNameHolder>()->CarName = name;
    c.root->AddComponent<NetworkView>();
    c.sharedPaint = std::make_shared<Material>(shaders.carPaint, "Paint");
    c.body = Part(e, c.root, "Body", c.sharedPaint);
    auto glass = std::make_shared<Material>(shaders.glass, "Glass");
    // The side window uses the same glass shader without this value being set, so the flag is what
    // sets the windscreen apart.
    glass->SetFloat("_isMainGlass", 1.0f);
    c.mainGlass = Part(e, c.root, "Windscreen", glass);
    c.sideGlass = Part(e, c.root, "Side window", std::make_shared<Material>(shaders.glass, "Side"));
    c.rim = Part(e, c.root, "Rim", std::make_shared<Material>(shaders.rim, "Rim"));
    // Declares a flake texture and a rim colour together, so code that sorts materials by their
    // properties meets one that fits both groups.
    c.both = Part(e, c.root, "Two-tone", Make("PaintAndRim", {{"_FlakeTex", P::Texture}, {"_Color", P::Color},
                                                                {"_RimColor", P::Color}}));
    c.plain = Part(e, c.root, "Lamp", Make("Lamp", {{"_Color", P::Color}}));
    // The tag wears the real car-paint shader; its object name is what distinguishes it from the
    // body.
    GameObject* tag = e.CreateObject(SetMaterialsCubemap::kNameTagObjectName, c.root);
    c.tag = Part(e, tag, "Tag", std::make_shared<Material>(shaders.carPaint, "TagPaint"));
    c.paint = c.root->AddComponent<SetMaterialsCubemap>();
    // Must come after the parts are created, because a search for renderers can only find those
    // that already exist.
    c.paint->FindMeshrenders();
    c.paint->GetView();
    auto* shadow = e.CreateObject("Shadow", c.root)->AddComponent<Projector>();
    shadow->material = std::make_shared<Material>(shaders.projectorShadow, "Blob");
    c.paint->shadowProjector = shadow;
    c.neonMaterial = std::make_shared<Material>(shaders.projectorLight, "Neon");
    c.neonMaterial->SetColor("_Color", Color::black);
    auto* neon = e.CreateObject("Neon", c.root)->AddComponent<Projector>();
    neon->material = c.neonMaterial;
    // The neon starts both black and switched off, so a test can see whether a livery changes the
    // colour, the switch or both.
    neon->SetEnabled(false);
    c.paint->neonProjector = neon;
    c.exhaust = e.CreateObject("Exhaust", c.root)->AddComponent<CarExhaust>();
    c.dirt = c.root->AddComponent<VehicleDirtManager>();
    c.dirt->materialManager = c.paint;
    c.loader = c.root->AddComponent<CarLiveryLoader>();
    // Runs last, when the paint, its projectors, the exhaust and the dirt manager are in place on
    // the car.
    c.loader->Setup();
    c.loader->GetView();
    return c;
}

struct Scene {
    Engine engine{EngineOptions{3, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    std::shared_ptr<Texture> flakes1 = std::make_shared<Texture>("Flakes1", 2, 2);
    std::shared_ptr<Texture> flakes2 = std::make_shared<Texture>("Flakes2", 2, 2);

    Scene() {
        engine.services().Set<ISavedStore>(store);
        Resources& res = Resources::Of(engine);
        res.RegisterData<GameData>(GameData::kResourcePath, [] { return Catalogue(); });
        // The capture holds its own reference and returns the same texture on each call, so a test
        // can compare a material's texture with flakes1 by pointer.
        res.RegisterTexture("Textures/Flakes1", [t = flakes1] { return t; });
        res.RegisterTexture("Textures/Flakes2", [t = flakes2] { return t; });
    }
    void Frames(int n) { engine.Step(n, kFrame); }
};

inline Projector* NeonOf(const LiveryCar& c) { return c.paint->neonProjector.Get(); }
inline Projector* ShadowOf(const LiveryCar& c) { return c.paint->shadowProjector.Get(); }

}  // namespace smk::livery_test
