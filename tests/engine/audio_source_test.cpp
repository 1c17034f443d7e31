// Audio sources keep their playing state from the clip's length with the null back end.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace smk {
namespace {

constexpr double kFrame60 = 1.0 / 60.0;
constexpr double kClipSeconds = 2.0;

struct Rig {
    Engine engine{EngineOptions{1, false}};
    NullAudioBackend* backend = nullptr;
    GameObject* obj = nullptr;
    AudioSource* source = nullptr;

    explicit Rig(double clipSeconds = kClipSeconds) {
        // The audio system takes ownership of the back end, and the raw pointer kept here is a
        // view for the checks. It is good only while that system holds the back end, so a test
        // that removes the system must not read it afterwards.
        auto b = std::make_unique<NullAudioBackend>();
        backend = b.get();
        AudioSystem::Of(engine).SetBackend(std::move(b));
        obj = engine.CreateObject("Speaker");
        source = obj->AddComponent<AudioSource>();
        // The source is added without a clip and automatic play is switched off before the clip is
        // set, so a test starts from silence and decides itself when to play.
        source->playOnAwake = false;
        source->SetClip(std::make_shared<AudioClip>("Horn", clipSeconds));
    }
};

TEST(AudioSource, TwoSecondClipPlaysForTwoSecondsAtAnyFrameRate) {
    for (double dt : {kFrame60, 1.0 / 30.0, 0.1, 0.25}) {
        Rig r;
        r.source->Play();
        // Stepping to one frame before the end and then running a single frame pins the stop to
        // the exact frame. With dt 0.25 the time reads 1.75, and the next frame reaches 2.0 and
        // ends the clip.
        r.engine.StepSeconds(kClipSeconds - dt, dt);
        EXPECT_TRUE(r.source->isPlaying()) << "dt " << dt;
        EXPECT_NEAR(r.source->time(), kClipSeconds - dt, 1e-6) << "dt " << dt;
        r.engine.Frame(dt);
        EXPECT_FALSE(r.source->isPlaying()) << "dt " << dt;
        // A clip that runs out goes back to its start instead of staying at its length.
        EXPECT_EQ(r.source->time(), 0.0);
        EXPECT_EQ(r.backend->voiceCount(), 0) << "the stopped clip's voice is released";
    }
}

TEST(AudioSource, LoopingClipKeepsPlayingAndWrapsItsTime) {
    Rig r;
    r.source->loop = true;
    r.source->Play();
    r.engine.StepSeconds(5.0, 0.1);
    EXPECT_TRUE(r.source->isPlaying());
    // Five seconds of a two second loop are two full rounds and one second, so the time reads 1.0,
    // and the same single voice is kept throughout.
    EXPECT_NEAR(r.source->time(), 1.0, 1e-6);
    EXPECT_EQ(r.backend->voiceCount(), 1);
}

TEST(AudioSource, PitchScalesHowLongTheClipLasts) {
    struct Case { float pitch; double seconds; };
    // The expected length is 2 seconds divided by the size of the pitch: 2 / 0.5 = 4. A pitch of
    // -2 lasts as long as 2 does, so the sign must not stop the clip from ending.
    for (Case c : {Case{2.0f, 1.0}, Case{0.5f, 4.0}, Case{1.0f, 2.0}, Case{-2.0f, 1.0}}) {
        Rig r;
        r.source->SetPitch(c.pitch);
        r.source->Play();
        r.engine.StepSeconds(c.seconds - 0.1, 0.1);
        EXPECT_TRUE(r.source->isPlaying()) << "pitch " << c.pitch;
        r.engine.Frame(0.1);
        EXPECT_FALSE(r.source->isPlaying()) << "pitch " << c.pitch;
    }
}

TEST(AudioSource, SoundRunsOnRealTimeWhenTheGameIsSlowedOrStopped) {
    for (float scale : {0.0f, 0.5f}) {
        Rig r;
        // A scale of 0 freezes game time, yet the clip must still advance by the real frame
        // length: one second of frames reads 1.0 and the next second finishes it.
        r.engine.time().SetTimeScale(scale);
        r.source->Play();
        r.engine.StepSeconds(1.0, 0.1);
        EXPECT_NEAR(r.source->time(), 1.0, 1e-6) << "time scale " << scale;
        r.engine.StepSeconds(1.0, 0.1);
        EXPECT_FALSE(r.source->isPlaying()) << "time scale " << scale;
    }
}

TEST(AudioSource, OneShotPlaysOverTheClipWithoutStoppingIt) {
    Rig r;
    r.source->Play();
    r.engine.StepSeconds(0.5, 0.1);
    // The click lasts 0.3 seconds. The frame below uses up 0.1, and the 0.2 stepped later finishes
    // it while the horn still has more than a second to go.
    r.source->PlayOneShot(std::make_shared<AudioClip>("Click", 0.3), 0.5f);
    EXPECT_TRUE(r.source->isPlaying());
    EXPECT_EQ(r.source->clip()->name(), "Horn");
    r.engine.Frame(0.1);
    EXPECT_TRUE(r.source->isPlaying());
    EXPECT_NEAR(r.source->time(), 0.6, 1e-6) << "the clip went on from where it was";
    EXPECT_EQ(r.source->oneShotCount(), 1);
    ASSERT_EQ(r.backend->voiceCount(), 2);
    int oneShots = 0;
    // The clip and the one-shot have separate voices in the back end, told apart by a flag. The
    // factor 0.5 passed to PlayOneShot must show on the one-shot's voice.
    for (auto& [id, v] : r.backend->voices()) {
        if (!v.oneShot) continue;
        ++oneShots;
        EXPECT_EQ(v.clip->name(), "Click");
        EXPECT_FLOAT_EQ(v.volume, 0.5f);
    }
    EXPECT_EQ(oneShots, 1);
    r.engine.StepSeconds(0.2, 0.1);
    EXPECT_EQ(r.source->oneShotCount(), 0) << "the one-shot ends with its clip";
    EXPECT_EQ(r.backend->voiceCount(), 1);
    EXPECT_TRUE(r.source->isPlaying());
}

TEST(AudioSource, OneShotAloneDoesNotMakeTheSourcePlaying) {
    Rig r;
    r.source->PlayOneShot(std::make_shared<AudioClip>("Click", 1.0));
    r.engine.Frame(0.1);
    // isPlaying speaks for the source's own clip. A one-shot has its own count and voice and
    // leaves that answer false.
    EXPECT_FALSE(r.source->isPlaying());
    EXPECT_EQ(r.source->oneShotCount(), 1);
    EXPECT_EQ(r.backend->voiceCount(), 1);
}

TEST(AudioSource, StopPauseAndClipChangeActAsAPlayerHearsThem) {
    Rig r;
    r.source->Play();
    r.engine.StepSeconds(0.5, 0.1);
    r.source->Pause();
    EXPECT_FALSE(r.source->isPlaying());
    EXPECT_TRUE(r.source->isPaused());
    // Three seconds is longer than the whole clip, so a pause that merely hid the playing state
    // would let it run out here. Resuming must go on from 0.5.
    r.engine.StepSeconds(3.0, 0.1);
    EXPECT_NEAR(r.source->time(), 0.5, 1e-6) << "a paused clip stands still";
    r.source->UnPause();
    r.engine.Frame(0.1);
    EXPECT_TRUE(r.source->isPlaying());
    EXPECT_NEAR(r.source->time(), 0.6, 1e-6);
    r.source->SetClip(std::make_shared<AudioClip>("Siren", 1.0));
    EXPECT_FALSE(r.source->isPlaying()) << "a new clip stops the old one";
    r.source->Play();
    r.source->PlayOneShot(std::make_shared<AudioClip>("Click", 1.0));
    // Stop ends the one-shots along with the clip, unlike Play, which lays nothing over them. The
    // frame after it lets the back end's count be checked too.
    r.source->Stop();
    r.engine.Frame(0.1);
    EXPECT_FALSE(r.source->isPlaying());
    EXPECT_EQ(r.source->oneShotCount(), 0);
    EXPECT_EQ(r.backend->voiceCount(), 0);
}

TEST(AudioSource, SwitchingOffStopsAndPlayOnAwakeStartsAgain) {
    Rig r;
    r.source->playOnAwake = true;
    // The flag is set after the source has been created, so it is the switch back on that starts
    // the clip: playOnAwake acts on later activations too.
    r.obj->SetActive(false);
    r.obj->SetActive(true);
    EXPECT_TRUE(r.source->isPlaying());
    r.engine.Frame(0.1);
    EXPECT_EQ(r.backend->voiceCount(), 1);
    r.source->SetEnabled(false);
    EXPECT_FALSE(r.source->isPlaying());
    // No frame runs between switching off and this check, so the voice has to be released at once
    // and not at the next update.
    EXPECT_EQ(r.backend->voiceCount(), 0);
    r.source->Play();
    EXPECT_FALSE(r.source->isPlaying()) << "a switched-off source refuses to play";
}

TEST(AudioSource, TemplateBuiltSourcePlaysOnAwakeAndMayBePlayedBeforeItWakes) {
    Engine engine{EngineOptions{1, false}};
    auto clip = std::make_shared<AudioClip>("Engine", 1.0);
    AudioSource* early = nullptr;
    AudioSource* awake = nullptr;
    {
        // Inside the scope components are added but don't wake; that happens when the scope
        // closes. This is the state in which one component can reach another that isn't awake yet.
        Engine::BuildScope scope(engine);
        GameObject* car = engine.CreateObject("Car");
        early = car->AddComponent<AudioSource>(clip);
        // Automatic play is off for this source, so if it is playing after the scope, the reason
        // can only be the early Play call, which waking must not undo.
        early->playOnAwake = false;
        early->Play();  // another component's Awake may do this before the source has woken
        awake = car->AddComponent<AudioSource>(clip);
        EXPECT_FALSE(awake->isPlaying());
    }
    EXPECT_TRUE(early->isPlaying());
    EXPECT_TRUE(awake->isPlaying()) << "playOnAwake starts once the template is built";
    // Both clips last one second, so this step ends them and shows that sources started either way
    // are advanced by the engine.
    engine.StepSeconds(1.0, 0.1);
    EXPECT_FALSE(early->isPlaying());
    EXPECT_FALSE(awake->isPlaying());
}

TEST(AudioSource, ReplacedAudioSystemStillAdvancesSources) {
    Rig r;
    r.source->Play();
    r.engine.Frame(0.1);
    // Asking for the system again creates a new one that knows no sources. The source has to
    // register with it, once and not twice, or its clip would stand still. The Rig's back end
    // pointer isn't used from here on.
    r.engine.services().Remove<AudioSystem>();
    r.source->Play();
    r.engine.StepSeconds(2.0, 0.1);
    EXPECT_FALSE(r.source->isPlaying());
    EXPECT_EQ(AudioSystem::Of(r.engine).sources().size(), 1u);
}

TEST(AudioSource, DestroyedSourceReleasesItsVoices) {
    Rig r;
    r.source->Play();
    r.source->PlayOneShot(std::make_shared<AudioClip>("Click", 1.0));
    r.engine.Frame(0.1);
    EXPECT_EQ(r.backend->voiceCount(), 2);
    r.engine.Destroy(r.obj);
    // The checks come after a further frame, by which time the object is gone, its clip and
    // one-shot voices are released, and the system no longer lists the source. The Rig's object
    // and source pointers must not be used after this.
    r.engine.Frame(0.1);
    EXPECT_EQ(r.backend->voiceCount(), 0);
    EXPECT_TRUE(AudioSystem::Of(r.engine).sources().empty());
}

TEST(AudioSource, SettingsAreKeptInRange) {
    Rig r;
    struct Case { float in, volume, pitch, blend; };
    // One input goes through three setters with different ranges: -1 becomes volume 0 and blend 0
    // but stays a valid pitch, and 5 becomes 1, 3 and 1.
    for (Case c : {Case{-1.0f, 0.0f, -1.0f, 0.0f}, Case{0.4f, 0.4f, 0.4f, 0.4f}, Case{5.0f, 1.0f, 3.0f, 1.0f}}) {
        r.source->SetVolume(c.in);
        r.source->SetPitch(c.in);
        r.source->SetSpatialBlend(c.in);
        EXPECT_FLOAT_EQ(r.source->volume(), c.volume);
        EXPECT_FLOAT_EQ(r.source->pitch(), c.pitch);
        EXPECT_FLOAT_EQ(r.source->spatialBlend(), c.blend);
    }
}

TEST(AudioSource, VoiceCarriesPlaceSettingsAndLowPassFilter) {
    Rig r;
    r.obj->transform().SetPosition({3, 0, 4});
    auto* filter = r.obj->AddComponent<AudioLowPassFilter>();
    filter->SetCutoffFrequency(1000.0f);
    r.source->SetSpatialBlend(1.0f);
    r.source->SetMinDistance(3.0f);
    r.source->SetMaxDistance(13.0f);
    r.source->rolloffMode = AudioRolloffMode::Linear;
    r.source->SetVolume(0.4f);
    r.source->Play();
    // Settings reach the voice during a frame, so the back end is read after one. With a single
    // voice in the map, begin() is the source's own.
    r.engine.Frame(0.1);
    ASSERT_EQ(r.backend->voiceCount(), 1);
    const AudioVoice& v = r.backend->voices().begin()->second;
    EXPECT_EQ(v.position, Vector3(3, 0, 4));
    EXPECT_FLOAT_EQ(v.volume, 0.4f);
    EXPECT_FLOAT_EQ(v.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(v.minDistance, 3.0f);
    EXPECT_FLOAT_EQ(v.maxDistance, 13.0f);
    EXPECT_EQ(v.rolloffMode, AudioRolloffMode::Linear);
    EXPECT_TRUE(v.lowPass);
    EXPECT_FLOAT_EQ(v.cutoffFrequency, 1000.0f);
    filter->SetEnabled(false);
    // Muting keeps the voice and sends it volume 0, so the clip goes on and the source's own
    // volume of 0.4 isn't lost. Disabling the filter takes effect on the running voice in the same
    // frame.
    r.source->mute = true;
    r.engine.Frame(0.1);
    const AudioVoice& after = r.backend->voices().begin()->second;
    EXPECT_FALSE(after.lowPass);
    EXPECT_FLOAT_EQ(after.volume, 0.0f);
}

TEST(AudioLowPassFilter, CutoffAndResonanceStayInRange) {
    Rig r;
    auto* f = r.obj->AddComponent<AudioLowPassFilter>();
    struct Case { float hz, expected; };
    // Cutoffs are held between 10 and 22000 Hz and values inside pass unchanged. The resonance
    // below has a floor of 1.
    for (Case c : {Case{0.0f, 10.0f}, Case{1000.0f, 1000.0f}, Case{50000.0f, 22000.0f}}) {
        f->SetCutoffFrequency(c.hz);
        EXPECT_FLOAT_EQ(f->cutoffFrequency(), c.expected);
    }
    f->SetLowpassResonanceQ(0.0f);
    EXPECT_FLOAT_EQ(f->lowpassResonanceQ(), 1.0f);
}

TEST(AudioListener, VolumeAndPauseReachTheBackEnd) {
    Rig r;
    GameObject* ears = r.engine.CreateObject("Camera");
    ears->transform().SetPosition({0, 2, -5});
    ears->AddComponent<AudioListener>();
    for (float v : {-0.5f, 0.25f, 2.0f}) {
        AudioListener::SetVolume(r.engine, v);
        r.engine.Frame(0.1);
        // The volume is held to 0..1, so the three inputs give 0, 0.25 and 1. Both the stored
        // value and the one the back end receives after a frame are compared.
        const float expected = v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
        EXPECT_FLOAT_EQ(AudioListener::Volume(r.engine), expected);
        EXPECT_FLOAT_EQ(r.backend->listener().volume, expected);
    }
    EXPECT_EQ(r.backend->listener().position, Vector3(0, 2, -5));
    auto published = r.engine.inspector().Read(AudioSystem::kVolumeName);
    ASSERT_TRUE(published.has_value());
    // The loop's last input was 2, so the published value is the limited 1 and not the raw number.
    // std::get throws if the value is stored as another type than double.
    EXPECT_DOUBLE_EQ(std::get<double>(*published), 1.0) << "scripts read the listener volume";
    r.source->Play();
    // The pause begins before the first frame, so the time stays at exactly 0. Unlike Pause on a
    // source, a paused listener leaves isPlaying true.
    AudioListener::SetPause(r.engine, true);
    r.engine.StepSeconds(1.0, 0.1);
    EXPECT_TRUE(r.backend->listener().paused);
    EXPECT_EQ(r.source->time(), 0.0) << "sources stand still while the listener is paused";
    EXPECT_TRUE(r.source->isPlaying());
}

}  // namespace
}  // namespace smk
