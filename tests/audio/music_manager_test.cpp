// The music player: tracks in a loop from a random start, the skip rules at both ends, a missing
// track passed over, the fades, and the volume and low-pass that follow the player car's speed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../vehicle/asphalt_car.h"
#include "audio/MusicManager.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

constexpr double kFrame = 0.02;

struct MusicScene {
    Engine engine{EngineOptions{5, false}};
    MusicManager* music = nullptr;
    AudioSource* source = nullptr;
    AudioLowPassFilter* filter = nullptr;

    // Tracks 0..count-1 of `seconds` each, except the ones listed as missing.
    explicit MusicScene(int count, double seconds = 1.0, std::vector<int> missing = {}) {
        engine.services().Set<ISavedStore>(std::make_shared<MemorySavedStore>());
        for (int i = 0; i < count; ++i) {
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) continue;
            // The loader runs later than this loop, so it captures the track number and the length
            // by value.
            Resources::Of(engine).RegisterAudioClip(MusicManager::TrackPath(i), [i, seconds] {
                return std::make_shared<AudioClip>(MusicManager::TrackPath(i), seconds);
            });
        }
        GameObject* o = engine.CreateObject("MusicManager");
        // The object stays inactive until the source, the filter and the track count are set, so
        // the player can't start working with half of its fields.
        o->SetActive(false);
        source = o->AddComponent<AudioSource>();
        source->playOnAwake = false;
        filter = o->AddComponent<AudioLowPassFilter>();
        music = o->AddComponent<MusicManager>();
        music->Source = source;
        music->lowPassFilter = filter;
        music->maxIndex = count;
        o->SetActive(true);
    }
    void Frames(int n) { engine.Step(n, kFrame); }
    // Adding 0.5 rounds to the nearest frame; otherwise a quotient just below a whole number would
    // lose one. 1.1 s becomes 55 frames.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    std::string track() const { return source->clip() ? source->clip()->name() : std::string("none"); }
};

// Cuts off the path prefix and reads the digits behind it. It throws for the "none" that track()
// returns without a clip, so call it only while a clip is set.
int TrackNumber(const std::string& name) { return std::stoi(name.substr(std::string(MusicManager::kTrackPathPrefix).size())); }

TEST(MusicManager, PlaysTheTracksInALoopFromTheOneAfterARandomStart) {
    MusicScene s(5);
    s.Frames(3);
    ASSERT_TRUE(s.source->isPlaying());
    // The later readings are one track length apart, so each falls about half a second from a
    // track change, and a few frames of drift can't move it into a neighbour.
    s.Seconds(0.5);  // read each track in its middle
    std::vector<int> heard{TrackNumber(s.track())};
    for (int i = 0; i < 6; ++i) {
        s.Seconds(1.0);
        heard.push_back(TrackNumber(s.track()));
    }
    // Compares each track with the one before, so the random start doesn't matter. Seven readings
    // of five tracks are sure to include the wrap from 4 to 0.
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_EQ(heard[i], (heard[i - 1] + 1) % 5) << "after track " << heard[i - 1];
    EXPECT_EQ(s.music->index, heard.back());
}

TEST(MusicManager, SkippingWrapsAtBothEnds) {
    struct Case {
        int from, by, to;
    };
    // Going past an end lands on the opposite end track and drops the rest: 1 by 7 gives 0, not 8
    // modulo 5, which is 3. In the same way 2 by -9 gives 4. Skips that stay in range simply add,
    // as 3 by -2 gives 1.
    for (Case c : {Case{4, 1, 0}, Case{0, -1, 4}, Case{1, 7, 0}, Case{1, 2, 3}, Case{3, -2, 1}, Case{2, -9, 4}}) {
        // With tracks of 100 s, none runs out during the test, so any change of track comes from
        // the skip.
        MusicScene s(5, 100.0);
        s.Frames(1);
        s.music->index = c.from;
        s.music->SkipMusicByIndex(c.by);
        EXPECT_EQ(s.music->index, c.to) << c.from << " by " << c.by;
        EXPECT_EQ(s.track(), MusicManager::TrackPath(c.to));
        EXPECT_TRUE(s.source->isPlaying());
        s.Frames(10);
        EXPECT_EQ(s.track(), MusicManager::TrackPath(c.to)) << "the playlist waits for the skipped-to track";
    }
}

TEST(MusicManager, AMissingTrackIsPassedOverAtTheNextFrame) {
    MusicScene s(5, 100.0, {2});
    s.Frames(1);
    // The random start is overwritten, so that the two skips lead to track 1 and then to the
    // missing track 2.
    s.music->index = 0;
    s.music->SkipMusic();
    EXPECT_EQ(s.music->index, 1);
    s.music->SkipMusic();
    EXPECT_EQ(s.music->index, 2);
    EXPECT_FALSE(s.source->isPlaying()) << "track 2 has no sound";
    // The skip itself leaves the index on the missing track; moving on to 3 takes further frames.
    s.Frames(2);
    EXPECT_EQ(s.music->index, 3);
    EXPECT_TRUE(s.source->isPlaying());
}

TEST(MusicManager, FadesTakeTwoSecondsAndEndExactly) {
    MusicScene s(2, 100.0);
    s.Frames(1);
    s.music->FadeMusicToZero();
    // Halfway through the two seconds the volume is half. The second wait brings the total to 2.1
    // s, just past the end, where the volume must be exactly 0 and not merely close.
    s.Seconds(1.0);
    EXPECT_NEAR(s.source->volume(), 0.5f, 0.02f);
    s.Seconds(1.1);
    EXPECT_EQ(s.source->volume(), 0.0f);
    s.music->FadeMusicToOne();
    s.Seconds(2.1);
    EXPECT_EQ(s.source->volume(), 1.0f);
}

TEST(MusicManager, VolumeAndCutoffFollowTheSpeed) {
    struct Case {
        float speed, volume, cutoff;
    };
    // Both values grow in proportion to the speed up to 60 and are held at a lower limit. At 30
    // the volume is 30/60 = 0.5 and the cutoff 22000 * 30/60 = 11000. At 12 the volume would be
    // 0.2 and is raised to 0.4, while the cutoff of 4400 stands; at 2 the cutoff would be about
    // 733 and is raised to 1000.
    for (Case c : {Case{0, 0.4f, 1000}, Case{2, 0.4f, 1000}, Case{12, 0.4f, 4400}, Case{30, 0.5f, 11000},
                   Case{60, 1.0f, 22000}, Case{150, 1.0f, 22000}}) {
        EXPECT_FLOAT_EQ(MusicManager::VolumeForSpeed(c.speed), c.volume) << c.speed;
        EXPECT_FLOAT_EQ(MusicManager::CutoffForSpeed(c.speed), c.cutoff) << c.speed;
    }
}

TEST(MusicManager, InTheMenuTheFilterIsOpenAndTheVolumeIsLeftAlone) {
    MusicScene s(2, 100.0);
    // No car is assigned in this scene. The odd volume and cutoff show which of the two the player
    // overwrites: the cutoff goes to 22000, the volume stays.
    s.source->SetVolume(0.7f);
    s.filter->SetCutoffFrequency(3000.0f);
    s.Frames(2);
    EXPECT_FLOAT_EQ(s.filter->cutoffFrequency(), 22000.0f);
    EXPECT_FLOAT_EQ(s.source->volume(), 0.7f);
}

TEST(MusicManager, TheCarsSpeedMufflesTheMusicUntilSixtyAndSwitchingOffStopsTheCoupling) {
    MusicScene s(2, 100.0);
    CarController* car = test::CarOnFlatAsphalt(s.engine, 500.0f);
    ASSERT_NE(car, nullptr);
    s.music->PlayerController = car;
    s.Seconds(1.0);
    EXPECT_LT(car->speed(), 1.0f);
    EXPECT_FLOAT_EQ(s.source->volume(), 0.4f);
    EXPECT_FLOAT_EQ(s.filter->cutoffFrequency(), 1000.0f);
    auto* body = car->GetComponent<Rigidbody>();
    for (int i = 0; i < 20; ++i) {
        // Set again before every frame, so that drag and tyre forces can't slow the car below 60
        // while the volume and the cutoff settle.
        body->SetVelocity(car->transform().forward() * 25.0f);
        s.Frames(1);
    }
    EXPECT_GT(car->speed(), 60.0f);
    EXPECT_FLOAT_EQ(s.source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(s.filter->cutoffFrequency(), 22000.0f);
    s.music->musicIsEnabled = false;
    // With the coupling still on, a standing car would pull the cutoff down to 1000, so an
    // unchanged 22000 proves that it is off.
    body->SetVelocity(Vector3::zero);
    s.Frames(30);
    EXPECT_FLOAT_EQ(s.filter->cutoffFrequency(), 22000.0f) << "no coupling while the music is off";
}

}  // namespace
}  // namespace smk
