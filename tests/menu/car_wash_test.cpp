// The car wash beside the car menu: the shown car is stored clean at once and its dirt fades at
// 100 a second; showing another car stops the fade and leaves the washed car stored clean; the
// spray and a splash play only when the wash's source is silent.
#include <gtest/gtest.h>

#include "../appearance/car_wear_scene.h"
#include "car_shop_test_scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "menu/CarWash.h"

namespace smk {
namespace {

struct WashScene {
    shop_test::ShopScene shop;
    Ref<CarWash> wash;
    Ref<ParticleSystem> spray;
    Ref<AudioSource> source;

    WashScene() {
        Resources& res = Resources::Of(shop.menu.engine);
        // Menu models that carry their paint and dirt as the real menu cars do.
        for (const char* name : {"Kestrel", "Ronin"}) {
            res.RegisterTemplate(std::string("MenuVehicles/") + name, [name](Engine& e, GameObject* parent) {
                GameObject* car = e.CreateObject(std::string("Menu") + name, parent);
                car->AddComponent<CarNameHolder>()->CarName = name;
                e.CreateObject("Body", car)->AddComponent<MeshRenderer>()->SetSharedMaterial(wear_test::PaintMaterial());
                auto* paint = car->AddComponent<SetMaterialsCubemap>();
                paint->FindMeshrenders();
                car->AddComponent<VehicleDirtManager>()->SetIsMenu(true);
                return car;
            });
        }
    }
    void Load() {
        CarSelectionMenu& menu = shop.Load();
        Engine& e = shop.menu.engine;
        GameObject* host = e.CreateObject("Car Wash");
        spray = host->AddComponent<ParticleSystem>();
        spray->main.playOnAwake = false;
        source = host->AddComponent<AudioSource>();
        source->playOnAwake = false;
        auto* w = host->AddComponent<CarWash>();
        w->SelectionMenu = &menu;
        w->System = spray.Get();
        w->Source = source.Get();
        w->clips = {std::make_shared<AudioClip>("Splash", 2.0)};
        wash = w;
        Frames(2);  // the wash starts; the shown car loads its stored dirt
    }
    void Frames(int n) { shop.menu.engine.Step(n, menu_test::kFrame); }
    VehicleDirtManager* ShownDirt() {
        GameObject* car = shop.shop->GetSelectedCar();
        return car ? car->GetComponent<VehicleDirtManager>() : nullptr;
    }
    float Stored(const char* car) { return shop.menu.store->GetFloat(std::string(car) + "_Dirty", -1.0f); }
};

TEST(CarWash, ACarAtHundredIsStoredCleanAtOnceAndFadesInOneSecond) {
    WashScene s;
    s.shop.menu.store->SetFloat("Kestrel_Dirty", 100.0f);
    s.Load();
    VehicleDirtManager* dirt = s.ShownDirt();
    ASSERT_TRUE(dirt);
    ASSERT_FLOAT_EQ(dirt->DirtIntensity, 100.0f);
    s.wash->WashCar();
    EXPECT_FLOAT_EQ(s.Stored("Kestrel"), 0.0f) << "stored clean before the fade";
    EXPECT_TRUE(s.spray->isPlaying());
    EXPECT_TRUE(s.source->isPlaying());
    s.Frames(30);  // half a second
    EXPECT_NEAR(dirt->DirtIntensity, 50.0f, 2.0f);
    s.Frames(29);
    EXPECT_GT(dirt->DirtIntensity, 0.0f) << "a frame short of a second";
    s.Frames(2);
    EXPECT_FLOAT_EQ(dirt->DirtIntensity, 0.0f);
    EXPECT_FALSE(s.wash->washing());
}

TEST(CarWash, ShowingAnotherCarMidWashStopsTheFadeAndKeepsTheWashedCarStoredClean) {
    WashScene s;
    s.shop.menu.store->SetFloat("Kestrel_Dirty", 170.0f);
    s.shop.menu.store->SetFloat("Ronin_Dirty", 60.0f);
    s.Load();
    s.wash->WashCar();
    s.Frames(20);
    ASSERT_TRUE(s.wash->washing());
    s.shop.shop->ChangeCar(1);
    EXPECT_FALSE(s.wash->washing());
    s.Frames(3);
    VehicleDirtManager* ronin = s.ShownDirt();
    ASSERT_TRUE(ronin);
    EXPECT_FLOAT_EQ(ronin->DirtIntensity, 60.0f) << "the next car is not washed";
    EXPECT_FLOAT_EQ(s.Stored("Ronin"), 60.0f);
    EXPECT_FLOAT_EQ(s.Stored("Kestrel"), 0.0f);
    // Back on the washed car: it comes out clean.
    s.shop.shop->ChangeCar(-1);
    s.Frames(3);
    ASSERT_TRUE(s.ShownDirt());
    EXPECT_FLOAT_EQ(s.ShownDirt()->DirtIntensity, 0.0f);
}

TEST(CarWash, ASecondPressWhileTheSplashSoundsDoesNotRestartIt) {
    WashScene s;
    s.shop.menu.store->SetFloat("Kestrel_Dirty", 170.0f);
    s.Load();
    s.wash->WashCar();
    s.Frames(30);
    const double into = s.source->time();
    ASSERT_GT(into, 0.3);
    s.wash->WashCar();
    EXPECT_GE(s.source->time(), into) << "the splash runs on";
    s.Frames(120);
    EXPECT_FLOAT_EQ(s.ShownDirt()->DirtIntensity, 0.0f);
}

}  // namespace
}  // namespace smk
