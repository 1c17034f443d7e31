// The car's sound sources, built once when the car is created from its sound hooks: the horn
// source and the high-beam flash it goes with, the gear whine set every physics step, and the
// turbo sounds with their blow-off volume.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "vehicle/CarAudio.h"
#include "vehicle/CarExhaust.h"
#include "vehicle_fakes.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using namespace vehicle_test;

// The hook type is deduced from the pointer the caller passes, and that pointer is filled while
// the car is being built. The component has to go onto the root inside this callback, because the
// sources are made once during the build and a hook added afterwards would find them already
// there.
template <class T>
BuiltCar CarWith(Scene& s, T*& hook) {
    return s.Car({}, {0.0f, 0.05f, 0.0f}, 0.0f, [&](GameObject& root) { hook = root.AddComponent<T>(); });
}

TEST(CarAudio, BuildsTheHornSourceWithItsRangeAndHandsItToTheHorn) {
    Scene s;
    FakeHorn* horn = nullptr;
    CarWith(s, horn);
    AudioSource* source = horn->hornSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject().name(), CarAudio::kHornSourceName);
    EXPECT_EQ(source->clip(), horn->clip);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    EXPECT_FLOAT_EQ(source->minDistance(), 5.0f);
    EXPECT_FLOAT_EQ(source->maxDistance(), 30.0f);
    EXPECT_FLOAT_EQ(source->dopplerLevel, 0.2f);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);
    // Building the source must not start it: no step has run yet and nobody has honked.
    EXPECT_FALSE(source->isPlaying());
    // Without a horn component there is no horn source.
    Scene plain;
    // A second scene has its own engine, so the first car's horn source cannot turn up in this
    // lookup.
    BuiltCar none = plain.Car();
    EXPECT_EQ(none.root->Find(CarAudio::kHornSourceName), nullptr);
}

// Honk() raises the high-beam flag at once, while the sound is only looked for after the next
// step.
TEST(CarAudio, HonkingFlashesTheHighBeamsForTheHornsLengthWhileItSounds) {
    Scene s;
    FakeHorn* horn = nullptr;
    BuiltCar car = CarWith(s, horn);
    s.Steps(1);
    car.controller->Honk();
    EXPECT_TRUE(car.controller->highBeamHeadLightsOn);
    s.Steps(1);
    EXPECT_TRUE(horn->hornSource()->isPlaying());
    // Honking again while it sounds changes nothing: the flash still ends on time.
    s.Seconds(0.3);
    car.controller->Honk();
    // The second honk comes about 0.3 s after the first and this check about 0.32 s after that. A
    // flash longer than 0.32 s that had been restarted by the second honk would still be burning
    // here.
    s.Seconds(0.32);
    EXPECT_FALSE(car.controller->highBeamHeadLightsOn);
    EXPECT_FALSE(horn->hornSource()->isPlaying());
}

// No Honk() is involved: the horn source follows the high-beam flag itself, starting when it is
// raised and stopping within a step of its being cleared.
TEST(CarAudio, TheHornSoundsWhileTheHighBeamsAreOnByHand) {
    Scene s;
    FakeHorn* horn = nullptr;
    BuiltCar car = CarWith(s, horn);
    car.controller->highBeamHeadLightsOn = true;
    s.Steps(2);
    EXPECT_TRUE(horn->hornSource()->isPlaying());
    car.controller->highBeamHeadLightsOn = false;
    s.Steps(1);
    EXPECT_FALSE(horn->hornSource()->isPlaying());
}

TEST(CarAudio, AddsTheGearWhineOnlyWhenAskedAndSetsItEveryStep) {
    Scene s;
    FakeGearWhine* whine = nullptr;
    BuiltCar car = CarWith(s, whine);
    AudioSource* source = car.root->GetComponent<CarAudio>()->gearWhineSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->minDistance(), 3.0f);
    EXPECT_FLOAT_EQ(source->maxDistance(), 13.0f);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);
    s.Steps(1);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FLOAT_EQ(source->pitch(), 0.8f);
    // The hook is changed long after the build, so the new volume can only arrive if the level is
    // read again on the step.
    whine->level = {0.1f, 0.2f};
    s.Steps(1);
    EXPECT_FLOAT_EQ(source->volume(), 0.1f);

    Scene off;
    // The hook is there but switched off inside the build callback, so its presence alone is not
    // enough to get a whine source.
    BuiltCar quiet = off.Car({}, {0.0f, 0.05f, 0.0f}, 0.0f,
                             [](GameObject& root) { root.AddComponent<FakeGearWhine>()->enabled = false; });
    EXPECT_FALSE(quiet.root->GetComponent<CarAudio>()->gearWhineSource);
}

TEST(CarAudio, TakesTheCarsOwnTurboSoundsElseThePackagesAtTheDefaultVolume) {
    Scene s;
    FakeTurbo* turbo = nullptr;
    BuiltCar car = CarWith(s, turbo);
    const CarAudio* audio = car.root->GetComponent<CarAudio>();
    EXPECT_EQ(audio->turboSource->clip(), turbo->whistle);
    EXPECT_EQ(audio->blowoutClips, turbo->blowouts);
    EXPECT_FLOAT_EQ(audio->blowoutVolume, 0.8f);

    Scene plain;
    BuiltCar stock = plain.Car();
    const CarAudio* stockAudio = stock.root->GetComponent<CarAudio>();
    // The fallback clips belong to the settings of the car's own engine, so they are compared with
    // those of `plain`, not of `s`.
    EXPECT_EQ(stockAudio->turboSource->clip(), VehicleSettings::Of(plain.engine).turboClip);
    EXPECT_EQ(stockAudio->blowoutClips, VehicleSettings::Of(plain.engine).blowoutClips);
    EXPECT_FLOAT_EQ(stockAudio->blowoutVolume, ITurboSoundOverride::kDefaultBlowoutVolume);
}

// The flame hook sits on the root and the exhaust on a child object, so the clips have to pass
// from the car down to its exhaust. Both are added during the build.
TEST(CarExhaust, TakesTheCarsOwnFlameSoundsAndBurnsWhileTheNitroIsOn) {
    Scene s;
    s.Ground();
    FakeFlames* flames = nullptr;
    CarExhaust* exhaust = nullptr;
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.0f}, 0.0f, [&](GameObject& root) {
        flames = root.AddComponent<FakeFlames>();
        exhaust = s.engine.CreateObject("Exhaust", &root)->AddComponent<CarExhaust>();
    });
    s.Seconds(0.5);
    EXPECT_EQ(exhaust->flameClips, flames->clips);
    EXPECT_FALSE(exhaust->flameOn());
    // Until now the exhaust has had half a second without nitro and stayed dark. Within three
    // steps of these inputs, nitro and flame must be on together.
    HeldDriverInputs::On(*car.controller).Set(1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    s.Steps(3);
    EXPECT_TRUE(car.controller->nitroActive());
    EXPECT_TRUE(exhaust->flameOn());
}

}  // namespace
}  // namespace smk
