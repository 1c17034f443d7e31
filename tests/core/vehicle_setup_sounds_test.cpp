// The player car's sound components and the scene helpers: the straight-cut gearbox's whine
// formula and its source, the horn and its high-beam flash, the car's own turbo and flame sounds,
// the sound authoring copy, the trailer-mode switch, the in-drive menu sounds and the wipers.
#include <gtest/gtest.h>

#include "core/CarCameraValue.h"
#include "core/CarHupe.h"
#include "core/CarSoundUtility.h"
#include "core/InRaceMenuSound.h"
#include "core/ManageTrailerMode.h"
#include "core/OverrideCarFlameSound.h"
#include "core/OverrideCarTurboSound.h"
#include "core/StraightCutGearbox.h"
#include "engine/audio/AudioSource.h"
#include "vehicle/CarAudio.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarExhaust.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/ICarCameraValues.h"
#include "vehicle_setup_scene.h"

namespace smk {
namespace {

using namespace setup_test;

// Each component is given its clips or references, set off, and judged by what arrives in
// CarAudio, in an AudioSource or in an object's flags. Clip makes a clip from just a name and a
// length, and comparisons ask whether the same shared clip arrived, not how it sounds. Parts of a
// whole car are added in Scene::Car's callback, before anything wakes, since that is when sources
// are built and clips handed over; the rest sit on bare objects and are called directly. Time
// moves only through Steps and Seconds, in steps of 0.02 s, so clip lengths are counted in
// simulated time.
std::shared_ptr<AudioClip> Clip(const char* name, double seconds) { return std::make_shared<AudioClip>(name, seconds); }

// One row of inputs with the expected volume. Pitch has no column because the test derives it as
// twice the volume.
struct WhineCase {
    float rpm, speed, throttle;
    float volume;
};
class GearWhine : public ::testing::TestWithParam<WhineCase> {};

// Maximum revs 7000 and maximum speed 250: r = rpm / 6300, v = speed / 200 within 0.5..1.
TEST_P(GearWhine, IsRevsTimesSpeedTimesThrottleWithTwiceThatForPitch) {
    const WhineCase& c = GetParam();
    // With these limits 6300 is 90% of the maximum revs and 200 is 80% of the maximum speed, so
    // both factors reach 1 before the car is at its limits.
    const GearWhineLevel l = StraightCutGearbox::Whine({c.rpm, 7000.0f, c.speed, 250.0f, c.throttle});
    EXPECT_NEAR(l.volume, c.volume, 1e-5f);
    EXPECT_NEAR(l.pitch, 2.0f * c.volume, 1e-5f);
}

// Throttle is not a plain factor: 0.95 counts as 1 in the second row, while 0.9 counts as 0.7 in
// the fifth. At speed 50 the ratio would be 0.25 but is held at 0.5, which gives 1 × 0.5 × 1 =
// 0.5. Zero revs silence the whine even at full throttle.
INSTANTIATE_TEST_SUITE_P(Cases, GearWhine,
                         ::testing::Values(WhineCase{6300.0f, 200.0f, 1.0f, 1.0f},    // all at the top
                                           WhineCase{8000.0f, 300.0f, 0.95f, 1.0f},   // both clamped to 1
                                           WhineCase{3150.0f, 200.0f, 1.0f, 0.5f},    // half the revs
                                           WhineCase{6300.0f, 50.0f, 1.0f, 0.5f},     // speed held at 0.5
                                           WhineCase{6300.0f, 150.0f, 0.9f, 0.525f},  // 0.75 × 0.7
                                           WhineCase{0.0f, 100.0f, 1.0f, 0.0f}));

TEST(StraightCutGearbox, ItsSourceFollowsTheFormulaEveryPhysicsStepAndOnlyWhenSwitchedOn) {
    Scene s;
    s.Ground();
    StraightCutGearbox* box = nullptr;
    GameObject* car = s.Car("Ronin", [&](GameObject& root) {
        box = root.AddComponent<StraightCutGearbox>();
        box->useStraightCutGearboxSound = true;
        box->straightCutGearboxClip = Clip("whine", 1.0);
    });
    CarController* c = car->GetComponent<CarController>();
    // No step has run yet, so the source must already have been made while the car woke.
    AudioSource* whine = car->GetComponent<CarAudio>()->gearWhineSource.Get();
    ASSERT_NE(whine, nullptr);
    EXPECT_EQ(whine->clip(), box->straightCutGearboxClip);
    for (int i = 0; i < 80; ++i) {
        // The pedal is set again before each step; 80 steps of 0.02 s make 1.6 s of full throttle.
        HeldDriverInputs::On(*c).value.throttle = 1.0f;
        s.Steps(1);
    }
    // The expected level is worked out from the controller's state after the last step, with the
    // throttle taken from its inputs and not from the held 1.0, so the source must have been
    // updated within that same step.
    const GearWhineLevel want =
        StraightCutGearbox::Whine({c->engineRPM(), c->maxEngineRPM(), c->speed(), c->maxspeed, c->inputs().throttle});
    EXPECT_NEAR(whine->volume(), want.volume, 1e-5f);
    EXPECT_NEAR(whine->pitch(), want.pitch, 1e-5f);
    // The clip lasts 1 s and the run 1.6 s, so a source started at the outset without looping
    // would have ended by now.
    EXPECT_TRUE(whine->isPlaying());

    // The second car has a clip but leaves the switch at its default, so it is the switch, not a
    // missing clip, that keeps the source from being built.
    Scene off;
    GameObject* quiet = off.Car("Ronin", [](GameObject& root) {
        auto* b = root.AddComponent<StraightCutGearbox>();
        b->straightCutGearboxClip = Clip("whine", 1.0);
    });
    EXPECT_FALSE(quiet->GetComponent<CarAudio>()->gearWhineSource);
    EXPECT_EQ(quiet->FindDeep("Gear Whine Sound"), nullptr);
}

TEST(CarHupe, TheControllerBuildsItsSourceAndTheHornFlashesTheHighBeams) {
    Scene s;
    CarHupe* hupe = nullptr;
    GameObject* car = s.Car("Kestrel", [&](GameObject& root) {
        hupe = root.AddComponent<CarHupe>();
        hupe->HupeClip = Clip("horn", 0.5);
    });
    // The test supplied only the clip; the source and the settings checked below come from the
    // car's waking.
    AudioSource* source = hupe->HupeSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject().name(), "Car Hupe Source");
    EXPECT_EQ(source->clip(), hupe->HupeClip);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    EXPECT_FLOAT_EQ(source->minDistance(), 5.0f);
    EXPECT_FLOAT_EQ(source->maxDistance(), 30.0f);
    EXPECT_FLOAT_EQ(source->dopplerLevel, 0.2f);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);

    CarController* c = car->GetComponent<CarController>();
    s.Steps(1);
    c->Honk();
    s.Steps(1);
    EXPECT_TRUE(c->highBeamHeadLightsOn);
    EXPECT_TRUE(source->isPlaying());
    // Pressing the horn while it sounds does nothing: the flash ends with the clip all the same.
    s.Seconds(0.3);
    // About 0.32 s of the 0.5 s clip has played: one step and then 0.3 s. If this press restarted
    // it, sound and flash would last until about 0.82 s.
    c->Honk();
    // Brings the time since the first press to 0.54 s, just past the clip's end but well before a
    // restarted one would finish.
    s.Seconds(0.22);
    EXPECT_FALSE(c->highBeamHeadLightsOn);
    EXPECT_FALSE(source->isPlaying());
    // PlayCarHupe plays it once.
    hupe->PlayCarHupe();
    EXPECT_TRUE(source->isPlaying());
}

TEST(OverrideCarTurboSound, ReplacesTheTurboSoundsAndSetsTheBlowOffVolume) {
    Scene s;
    OverrideCarTurboSound* turbo = nullptr;
    GameObject* car = s.Car("Ronin", [&](GameObject& root) {
        turbo = root.AddComponent<OverrideCarTurboSound>();
        turbo->turboClip = Clip("whistle", 1.0);
        turbo->blowoutClip = {Clip("pss", 0.3), Clip("pfff", 0.4)};
        turbo->TurboVolume = 0.65f;
    });
    const CarAudio* audio = car->GetComponent<CarAudio>();
    EXPECT_EQ(audio->turboSource->clip(), turbo->turboClip);
    // Compares the whole lists, so the number and the order of the clips must match too.
    EXPECT_EQ(audio->blowoutClips, turbo->blowoutClip);
    EXPECT_FLOAT_EQ(audio->blowoutVolume, 0.65f);
    // A car without the component keeps 0.3, which shows that the 0.65 above came from the
    // override.
    Scene plain;
    EXPECT_FLOAT_EQ(plain.Car("Ronin")->GetComponent<CarAudio>()->blowoutVolume, 0.3f);
}

TEST(OverrideCarFlameSound, GivesTheExhaustsItsFlameClips) {
    Scene s;
    OverrideCarFlameSound* flames = nullptr;
    CarExhaust* exhaust = nullptr;
    s.Car("Vortex", [&](GameObject& root) {
        flames = root.AddComponent<OverrideCarFlameSound>();
        flames->exhaustFlameClips = {Clip("bang", 0.1)};
        // The exhaust hangs below the car and is made inside the callback, so it is already there
        // when the flame component wakes.
        exhaust = s.engine.CreateObject("Exhaust", &root)->AddComponent<CarExhaust>();
    });
    s.Steps(1);
    EXPECT_EQ(exhaust->flameClips, flames->exhaustFlameClips);
}

TEST(CarSoundUtility, CopiesItsClipsIntoTheCarsSoundComponents) {
    Scene s;
    GameObject* car = s.engine.CreateObject("Car");
    auto* flame = car->AddComponent<OverrideCarFlameSound>();
    auto* turbo = car->AddComponent<OverrideCarTurboSound>();
    auto* tool = car->AddComponent<CarSoundUtility>();
    tool->flames = {Clip("a", 0.1), Clip("b", 0.1)};
    tool->turboWhistle = Clip("w", 1.0);
    // These go to blowoutClip despite their name; the whistle is what becomes turboClip.
    tool->turbos = {Clip("t", 0.2)};
    // Copies on demand: no step is run, and the object needs no car around it, only the two sound
    // components beside the tool.
    tool->SetupAudio();
    EXPECT_EQ(flame->exhaustFlameClips, tool->flames);
    EXPECT_EQ(turbo->turboClip, tool->turboWhistle);
    EXPECT_EQ(turbo->blowoutClip, tool->turbos);
    // Without the components there is nothing to copy into, and nothing goes wrong.
    GameObject* bare = s.engine.CreateObject("Bare");
    bare->AddComponent<CarSoundUtility>()->SetupAudio();
    // The tool must not add the component that it failed to find.
    EXPECT_EQ(bare->GetComponent<OverrideCarFlameSound>(), nullptr);
}

TEST(ManageTrailerMode, HidesTheHudAndSwitchesTheCamerasTrailerModes) {
    Scene s;
    GameObject* hud = s.engine.CreateObject("Canvas");
    auto* camera = s.engine.CreateObject("Car Camera")->AddComponent<CarCamera>();
    auto* trailer = s.engine.CreateObject("Trailer")->AddComponent<ManageTrailerMode>();
    trailer->Canvas = hud;
    trailer->controllerCamera = camera;
    trailer->manageTrailerMode();
    EXPECT_TRUE(trailer->TrailerModeEnabled);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(camera->useCinematicCamera);
    EXPECT_TRUE(camera->useFixedCamera);
    // The same call is also the way back, so the flag, the HUD and both camera modes must all
    // return to where they started.
    trailer->manageTrailerMode();
    EXPECT_FALSE(trailer->TrailerModeEnabled);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(camera->useCinematicCamera);
    EXPECT_FALSE(camera->useFixedCamera);
    // Without a HUD or a camera it just flips.
    auto* bare = s.engine.CreateObject("Bare")->AddComponent<ManageTrailerMode>();
    bare->manageTrailerMode();
    EXPECT_TRUE(bare->TrailerModeEnabled);
}

TEST(InRaceMenuSound, PlaysTheClipOnceAtThreeTenthsAndIgnoresAnIndexOutsideTheList) {
    Scene s;
    GameObject* obj = s.engine.CreateObject("Menu Sounds");
    auto* source = obj->AddComponent<AudioSource>();
    auto* sounds = obj->AddComponent<InRaceMenuSound>();
    sounds->Source = source;
    sounds->Clips = {Clip("click", 0.2), Clip("swoosh", 0.3)};
    sounds->PlaySound(1);
    // An assert and not an expect, because front() on an empty list below would be undefined.
    ASSERT_EQ(source->oneShotCount(), 1);
    EXPECT_EQ(source->oneShots().front().clip, sounds->Clips[1]);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    // With two clips the valid indices are 0 and 1, so 2 is the first one past the end and -1
    // tests the lower bound. The count staying at 1 shows that neither played.
    sounds->PlaySound(2);
    sounds->PlaySound(-1);
    EXPECT_EQ(source->oneShotCount(), 1);
}

TEST(CarNameHolder, DisableWipersHidesTheWiperObjectIfThereIsOne) {
    Scene s;
    GameObject* car = s.engine.CreateObject("Car");
    GameObject* visual = s.engine.CreateObject("Visual", car);
    // The wipers sit two levels below the car, so a search of its direct children would miss them.
    GameObject* wipers = s.engine.CreateObject(CarNameHolder::kWipersObjectName, visual);
    auto* name = car->AddComponent<CarNameHolder>();
    name->DisableWipers();
    EXPECT_FALSE(wipers->activeSelf());
    GameObject* plain = s.engine.CreateObject("Plain");
    plain->AddComponent<CarNameHolder>()->DisableWipers();
    // With no wipers to find, the car object itself must stay visible.
    EXPECT_TRUE(plain->activeSelf());
}

TEST(CarCameraValue, IsWhatTheChaseCameraReads) {
    Scene s;
    GameObject* car = s.Car("Bison", [](GameObject& root) {
        auto* v = root.AddComponent<CarCameraValue>();
        v->Distance = 8.0f;
        v->Height = 2.7f;
    });
    auto* camera = s.engine.CreateObject("Car Camera")->AddComponent<CarCamera>();
    // The camera takes the values when it is given its target; no step runs before they are
    // checked.
    camera->SetTarget(car->GetComponent<CarController>());
    EXPECT_FLOAT_EQ(camera->TPSDistance, 8.0f);
    EXPECT_FLOAT_EQ(camera->TPSHeight, 2.7f);
    // The component must also be found by its interface type, not just by its own class.
    EXPECT_NE(car->GetComponent<ICarCameraValues>(), nullptr);
}

}  // namespace
}  // namespace smk
