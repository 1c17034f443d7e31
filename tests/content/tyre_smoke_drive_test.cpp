// A drive car's tyre smoke on its own template: every wheel's ground particles carry the size and
// the tint components; on the road the smoke is the ground's colour times the sun's times the
// livery's smoke colour, taken anew at a weather change; off the road the dust keeps the ground's
// colour (only the sun tints it); a front wheel's smoke is 0.7 the size of a rear one's; and the
// menu's standing car carries none of it.
#include <gtest/gtest.h>

#include "appearance/CarLiveryKeys.h"
#include "car_test_scene.h"
#include "content/WeatherContent.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "environment/ParticlesAmbientAndCustomization.h"
#include "environment/SunColor.h"
#include "environment/TireSmokeImprover.h"

namespace smk {
namespace {

constexpr Color kBlueSmoke{0.0f, 0.0f, 1.0f, 1.0f};

std::string FirstCar() {
    Engine e{EngineOptions{1, false}};
    GameData::Register(e, std::string(SMK_SOURCE_DIR) + "/assets/catalogue.json");
    return Resources::Of(e).LoadData<GameData>(GameData::kResourcePath)->CarList.front().CarName;
}

// The flat drive with a sun and the game's weather, and a livery with blue tyre smoke stored for
// the car before its livery loader starts.
struct SmokeDrive : car_test::Drive {
    explicit SmokeDrive(const std::string& ground = "") : car_test::Drive(FirstCar()) {
        GameObject* s = engine.CreateObject("Sun");
        auto* sun = s->AddComponent<Light>();
        sun->type = LightType::Directional;
        RenderSettings::Of(engine).sun = sun;
        weather = WeatherContent::AddDrivingWeather(engine);
        CarBodyColor livery = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath)->CarList[0].StockCarColor;
        livery.smokeColor = kBlueSmoke;
        CarLiveryKeys::Save(*store, FirstCar(), livery);
        if (!ground.empty())
            engine.Find("Ground")->GetComponent<MeshCollider>()->SetSharedMaterial(
                std::make_shared<PhysicsMaterial>(ground, 0.6f, 0.6f));
    }

    ParticleSystem* Smoke(size_t wheel) { return car->wheels[wheel].groundParticles.Get(); }
    // Drives up to speed and throws the car into a handbrake slide until a rear wheel smokes.
    bool DriftUntilSmoking() {
        AccelerateTo(70.0f);
        for (int i = 0; i < 3 * car_test::kStepsPerSecond; ++i) {
            Inputs(0.6f, 0.0f, 1.0f, 1.0f);
            Steps(1);
            if (Smoke(2)->isEmitting() || Smoke(3)->isEmitting()) return true;
        }
        return false;
    }
    ParticleSystem* SmokingRear() { return Smoke(2)->isEmitting() ? Smoke(2) : Smoke(3); }

    WeatherManager* weather = nullptr;
};

void ExpectColour(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST(TyreSmokeDrive, EveryWheelsSmokeCarriesTheSizeAndTheTint) {
    SmokeDrive d;
    ASSERT_NE(d.car, nullptr);
    ASSERT_EQ(d.car->wheels.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(d.Smoke(i), nullptr) << i;
        EXPECT_NE(d.Smoke(i)->GetComponent<TireSmokeImprover>(), nullptr) << i;
        EXPECT_NE(d.Smoke(i)->GetComponent<ParticlesAmbientAndCustomization>(), nullptr) << i;
    }
}

TEST(TyreSmokeDrive, TheLiverysSmokeColourTintsTheRoadSmokeAndAWeatherChangeTakesTheNewSun) {
    SmokeDrive d;
    ASSERT_NE(d.car, nullptr);
    d.Seconds(1.5);  // the livery is on and the first weather's capture is done
    const Color asphalt = VehicleSettings::Of(d.engine).Ground(VehicleSettings::kAsphaltEntry).particleColor;
    ASSERT_TRUE(d.DriftUntilSmoking());
    const Color before = SceneSunColor(d.engine);
    ExpectColour(d.SmokingRear()->main.startColor, asphalt * before * kBlueSmoke, "smoke in the first weather");
    EXPECT_GT(d.SmokingRear()->main.startColor.b, 0.0f);

    d.weather->SetupWeather(5);  // the night's sun is another colour
    d.Seconds(1.5);
    const Color after = SceneSunColor(d.engine);
    ASSERT_NE(after, before);
    // Every wheel's smoke takes the night's sun, the ones not smoking now too.
    for (size_t i = 0; i < 4; ++i) {
        const auto* tint = d.Smoke(i)->GetComponent<ParticlesAmbientAndCustomization>();
        ASSERT_NE(tint, nullptr) << i;
        ExpectColour(d.Smoke(i)->main.startColor, tint->originalColor * after * kBlueSmoke, "smoke at night");
    }
}

TEST(TyreSmokeDrive, DirtThrownUpOffTheRoadIsNotPaintedByTheLivery) {
    SmokeDrive d("Dirt");
    ASSERT_NE(d.car, nullptr);
    d.Seconds(1.5);
    ASSERT_TRUE(d.DriftUntilSmoking());
    const Color dirt = VehicleSettings::Of(d.engine).Ground(VehicleSettings::kOffRoadEntry).particleColor;
    ExpectColour(d.SmokingRear()->main.startColor, dirt * SceneSunColor(d.engine), "dust");
    EXPECT_GT(d.SmokingRear()->main.startColor.r, 0.0f);
}

TEST(TyreSmokeDrive, AFrontWheelsSmokeIsSmallerAndAllGrowWithSpeed) {
    SmokeDrive d;
    ASSERT_NE(d.car, nullptr);
    d.Seconds(0.5);
    d.AccelerateTo(20.0f);
    d.Steps(1);
    const float slow = d.Smoke(2)->main.startSize.constantMax;
    d.AccelerateTo(110.0f);
    d.Steps(1);
    for (size_t front : {0u, 1u}) {
        const MinMaxCurve& f = d.Smoke(front)->main.startSize;
        const MinMaxCurve& r = d.Smoke(front + 2)->main.startSize;
        EXPECT_NEAR(f.constantMin, TireSmokeImprover::kFrontWheelSizeFactor * r.constantMin, 1e-5f) << front;
        EXPECT_NEAR(f.constantMax, TireSmokeImprover::kFrontWheelSizeFactor * r.constantMax, 1e-5f) << front;
    }
    EXPECT_GT(d.Smoke(2)->main.startSize.constantMax, slow * 1.2f);
    EXPECT_FLOAT_EQ(d.Smoke(2)->velocityOverLifetime.speedModifier, 1.0f);
}

TEST(TyreSmokeDrive, TheMenuCarCarriesNoTyreSmoke) {
    car_test::Drive d(FirstCar());
    auto tpl = Resources::Of(d.engine).LoadTemplate(CarTemplates::kMenuVehiclesFolder + FirstCar());
    ASSERT_TRUE(tpl);
    GameObject* menuCar = tpl->Instantiate(d.engine);
    ASSERT_NE(menuCar, nullptr);
    EXPECT_TRUE(menuCar->GetComponentsInChildren<TireSmokeImprover>(true).empty());
    EXPECT_TRUE(menuCar->GetComponentsInChildren<ParticlesAmbientAndCustomization>(true).empty());
}

}  // namespace
}  // namespace smk
