// The scene's small effects: particles tinted by the sun (and smoke by the livery too), tyre
// smoke sized by speed and drift, wheels that blur above 250 rpm, wipers that run only in the
// rain, and the speed foliage that takes over from the weather's above 80 km/h.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "environment/FollowTarget.h"
#include "environment/FollowTargetAndRotation.h"
#include "environment/ParticlesAmbientAndCustomization.h"
#include "environment/ParticlesAmbientColor.h"
#include "environment/SpeedEffects.h"
#include "environment/TireSmokeImprover.h"
#include "environment/WheelSpeedBlur.h"
#include "environment/Wipers.h"
#include "vehicle/WheelCollider.h"
#include "weather_scene.h"

namespace smk {
namespace {

using weather_test::WeatherScene;
namespace keys = SavedStateKeys;

// Compares channel by channel with a tolerance of a few rounding steps, since the tints are
// products of floats and need not match exactly.
void ExpectColor(const Color& got, const Color& want) {
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
}

TEST(AmbientEffects, ParticlesTakeTheSunsColourAtTheStartAndAtEveryWeatherChange) {
    WeatherScene s;
    WeatherManager* m = s.Manager(true, 0);
    s.sun->color = Color(1, 0.5f, 0.5f, 1);
    GameObject* dust = s.engine.CreateObject("Dust");
    dust->AddComponent<ParticleSystem>()->main.startColor = Color::white;
    auto* tint = dust->AddComponent<ParticlesAmbientColor>();
    auto* dustSystem = dust->GetComponent<ParticleSystem>();
    // The first frame records the authored colour and applies the sun: white times (1, 0.5, 0.5)
    // is the sun's own colour.
    s.engine.Step(1, weather_test::kFrame);
    ExpectColor(dustSystem->main.startColor, Color(1, 0.5f, 0.5f, 1));
    // The untinted colour is kept apart, and each new tint starts from it. If tints were laid on
    // top of each other, the colour after the next weather would still carry this sun's halves in
    // green and blue.
    EXPECT_EQ(tint->originalColor, Color::white);
    s.Seconds(1.1);  // the first weather's capture ends: slot 0's sun
    ExpectColor(dustSystem->main.startColor, WeatherScene::Slot(0).SunColor);
    m->SetupWeather(3);
    // The new sun is read after the same wait of just over a second as for the first weather.
    s.Seconds(1.1);
    ExpectColor(dustSystem->main.startColor, WeatherScene::Slot(3).SunColor);
}

TEST(AmbientEffects, TyreSmokeIsTheAuthoredColourTimesTheSunTimesTheLivery) {
    WeatherScene s;
    WeatherManager* m = s.Manager(true, 0);
    s.sun->color = Color(1, 0.5f, 0.5f, 1);
    GameObject* smoke = s.engine.CreateObject("Smoke");
    auto* system = smoke->AddComponent<ParticleSystem>();
    system->main.startColor = Color::white;
    auto* tint = smoke->AddComponent<ParticlesAmbientAndCustomization>();
    s.engine.Step(1, weather_test::kFrame);
    ExpectColor(system->main.startColor, Color::white);  // no apply at the start
    // White times the sun (1, 0.5, 0.5) times blue (0, 0, 1) leaves 0.5 in blue and nothing in red
    // or green. The colour changes at once, with no frame in between.
    tint->ApplyColor(Color(0, 0, 1, 1));
    ExpectColor(system->main.startColor, Color(0, 0, 0.5f, 1));
    s.Seconds(1.1);
    m->SetupWeather(2);
    s.Seconds(1.1);
    // The livery is remembered: a weather change brings a new sun but no new call to ApplyColor,
    // and the blue is still there.
    ExpectColor(system->main.startColor, WeatherScene::Slot(2).SunColor * Color(0, 0, 1, 1));
}

TEST(AmbientEffects, AWheelsGroundDecidesWhetherItThrowsUpLiverySmokeOrPlainDust) {
    WeatherScene s;
    s.Manager(true, 0);
    GameObject* smoke = s.engine.CreateObject("Smoke");
    auto* system = smoke->AddComponent<ParticleSystem>();
    auto* tint = smoke->AddComponent<ParticlesAmbientAndCustomization>();
    s.engine.Step(1, weather_test::kFrame);
    s.sun->color = Color(1, 0.5f, 0.5f, 1);  // after the first weather has set its sun
    tint->ApplyColor(Color(0, 0, 1, 1));
    const Color road(0.8f, 0.8f, 0.8f, 1), dirt(0.6f, 0.4f, 0.2f, 1);
    struct Case {
        Color ground;
        bool isRoad;
        Color want;
    };
    // A road's smoke wears the livery's colour, the dirt's dust only the sun's, whichever came before.
    for (const Case& c : {Case{road, true, Color(0, 0, 0.4f, 1)}, Case{dirt, false, Color(0.6f, 0.2f, 0.1f, 1)},
                          Case{road, true, Color(0, 0, 0.4f, 1)}}) {
        tint->SetGroundColour(c.ground, c.isRoad);
        ExpectColor(system->main.startColor, c.want);
        // The ground's colour replaces the authored one as the base from which later tints are
        // made.
        EXPECT_EQ(tint->originalColor, c.ground);
        EXPECT_EQ(tint->tintedByLivery(), c.isRoad);
    }
    tint->SetGroundColour(dirt, false);
    tint->ApplyColor(Color(1, 0, 0, 1));  // a new livery keeps the dust its own colour
    ExpectColor(system->main.startColor, Color(0.6f, 0.2f, 0.1f, 1));
    tint->SetGroundColour(road, true);
    // The red livery was set while the wheel was on dirt, where it did not show. It was stored all
    // the same and appears back on the road: 0.8 x 1 x 1 in red, with nothing in the other two.
    ExpectColor(system->main.startColor, Color(0.8f, 0, 0, 1));
}

TEST(AmbientEffects, TyreSmokeSpeedAndDriftFactors) {
    struct Case {
        float speed, multiplier;
    };
    // The multiplier is the speed divided by 100, held between 0 and 1: 50 gives 0.5, 150 stops at
    // 1, and driving backwards at -20 gives 0.
    for (Case c : {Case{150, 1}, Case{50, 0.5f}, Case{0, 0}, Case{-20, 0}, Case{100, 1}})
        EXPECT_FLOAT_EQ(TireSmokeImprover::VelocityMultiplier(c.speed), c.multiplier) << c.speed;
    struct Drift {
        float angle, k;
    };
    // The sign of the angle is dropped and the result held between 0.5 and 1, so even a wheel that
    // does not drift has a factor of 0.5.
    for (Drift d : {Drift{0.2f, 0.5f}, Drift{-3, 1}, Drift{0.75f, 0.75f}, Drift{-0.6f, 0.6f}, Drift{0, 0.5f}})
        EXPECT_FLOAT_EQ(TireSmokeImprover::DriftFactor(d.angle), d.k) << d.angle;
}

TEST(AmbientEffects, TyreSmokeSizeFollowsTheCurveAtDriftTimesSpeedAndIsSmallerInFront) {
    // A straight line from 1 at speed 0 to 3 at 100, so each unit of speed adds 0.02.
    SpeedCurve curve{{{0, 1}, {100, 3}}};
    const MinMaxCurve authored{0.5f, 1.5f};
    // Drift 0.2 counts as 0.5: the curve is read at 40 for 80 km/h, giving 1.8.
    MinMaxCurve rear = TireSmokeImprover::StartSize(curve, authored, 1.0f, 80, 0.2f);
    // Both ends of the authored range are scaled by the curve's 1.8: 0.5 becomes 0.9 and 1.5
    // becomes 2.7.
    EXPECT_FLOAT_EQ(rear.constantMin, 0.9f);
    EXPECT_FLOAT_EQ(rear.constantMax, 2.7f);
    // Two inputs differ from the rear wheel: the size factor of 0.7 and the full drift, which
    // reads the curve at 80 and gets 1 + 1.6 = 2.6.
    MinMaxCurve front = TireSmokeImprover::StartSize(curve, authored, 0.7f, 80, -3);
    EXPECT_FLOAT_EQ(front.constantMin, 2.6f * 0.5f * 0.7f) << "drift -3 counts as 1: the curve at 80";
    EXPECT_FLOAT_EQ(front.constantMax, 2.6f * 1.5f * 0.7f);
}

TEST(AmbientEffects, TyreSmokeOnAFrontWheelTakesTheFrontFactor) {
    // The sign of the wheel's local z tells front from rear: positive is in front.
    for (float z : {1.2f, -1.3f}) {
        WeatherScene s;
        GameObject* wheel = s.engine.CreateObject("Wheel");
        wheel->transform().SetLocalPosition({0.8f, 0.3f, z});
        GameObject* smoke = s.engine.CreateObject("Smoke");
        smoke->SetParent(wheel, false);
        // The size is set before the first step because the improver takes its original size from
        // the particle system then.
        smoke->AddComponent<ParticleSystem>()->main.startSize = MinMaxCurve(0.5f, 1.0f);
        auto* improver = smoke->AddComponent<TireSmokeImprover>();
        s.engine.Step(1, weather_test::kFrame);
        EXPECT_FLOAT_EQ(improver->frontWheelSizeFactor, z > 0 ? 0.7f : 1.0f);
        EXPECT_EQ(improver->origStartSize, MinMaxCurve(0.5f, 1.0f));
    }
}

TEST(AmbientEffects, AWheelBlursAboveTwoHundredFiftyRpmWithinAQuarterSecond) {
    EXPECT_FALSE(WheelSpeedBlur::Blurred(250.0f)) << "exactly 250 counts as slow";
    EXPECT_TRUE(WheelSpeedBlur::Blurred(251.0f));
    EXPECT_TRUE(WheelSpeedBlur::Blurred(-251.0f)) << "either way round";
    WeatherScene s;
    GameObject* holder = s.engine.CreateObject("WheelModels");
    GameObject* sharp = s.engine.CreateObject("Sharp");
    GameObject* blurred = s.engine.CreateObject("Blurred");
    // The blur component is given a collider but no models: it finds them as its holder's
    // children, so Sharp has to be attached before Blurred.
    sharp->SetParent(holder, false);
    blurred->SetParent(holder, false);
    auto* collider = s.engine.CreateObject("Wheel")->AddComponent<WheelCollider>();
    collider->steppedByOwner = true;
    auto* blur = holder->AddComponent<WheelSpeedBlur>();
    blur->wheelCollider = collider;
    // The collider takes radians per second. One turn a minute is 2 pi / 60, about 0.105, so 251
    // rpm is roughly 26.3.
    const float radPerRpm = 2.0f * std::numbers::pi_v<float> / 60.0f;
    collider->SetAngularVelocity(251.0f * radPerRpm);
    s.engine.Step(1, weather_test::kFrame);
    // One frame is not enough for the switch, although the wheel is already above the limit.
    EXPECT_TRUE(sharp->activeSelf());
    EXPECT_FALSE(blurred->activeSelf());
    // Just over the quarter second within which the models must have changed places.
    s.Seconds(0.26);
    EXPECT_FALSE(sharp->activeSelf());
    EXPECT_TRUE(blurred->activeSelf());
    // Below the limit again, the sharp model must return within the same time.
    collider->SetAngularVelocity(240.0f * radPerRpm);
    s.Seconds(0.26);
    EXPECT_TRUE(sharp->activeSelf());
    EXPECT_FALSE(blurred->activeSelf());
}

TEST(AmbientEffects, AWheelWithOneModelIsLeftAlone) {
    WeatherScene s;
    GameObject* holder = s.engine.CreateObject("WheelModels");
    GameObject* only = s.engine.CreateObject("Only");
    only->SetParent(holder, false);
    // Switched off beforehand, because a standing wheel would otherwise have its sharp model
    // switched on. If it is still off at the end, the component did not touch it.
    only->SetActive(false);
    holder->AddComponent<WheelSpeedBlur>();
    // Long enough for two of the quarter-second periods to pass.
    s.Seconds(0.6);
    EXPECT_FALSE(only->activeSelf());
}

TEST(AmbientEffects, WipersRunOnlyInTheRain) {
    for (int slot = 0; slot < 6; ++slot) {
        WeatherScene s;
        // The slot has to be in the store before the manager is created, as the manager is given
        // no slot here.
        s.store->SetInt(keys::kWeather, slot);
        s.Manager();
        s.Seconds(0.5);  // the car is spawned after the scene's weather is set
        GameObject* car = s.engine.CreateObject("Wipers");
        // The object stays inactive while its parts are added and wired up, so the wipers do not
        // start before Source and Animators are filled in.
        car->SetActive(false);
        auto* sound = car->AddComponent<AudioSource>();
        // Neither the sound nor, below, the blade may start by itself; whatever runs after the
        // step was then started by the wipers.
        sound->playOnAwake = false;
        sound->SetClip(std::make_shared<AudioClip>("Wiper", 1.0));
        sound->loop = true;
        auto* blade = car->AddComponent<Animator>();
        blade->SetEnabled(false);
        auto* wipers = car->AddComponent<Wipers>();
        wipers->Source = sound;
        wipers->Animators.emplace_back(blade);
        car->SetActive(true);
        s.engine.Step(1, weather_test::kFrame);
        // Of the six slots, 3 is the rainy one. The flag, the sound and the blade must agree in
        // each slot.
        EXPECT_EQ(wipers->running(), slot == 3) << "slot " << slot;
        EXPECT_EQ(sound->isPlaying(), slot == 3);
        EXPECT_EQ(blade->enabled(), slot == 3);
    }
}

}  // namespace
}  // namespace smk
