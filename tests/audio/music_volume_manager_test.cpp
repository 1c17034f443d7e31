// The music switch: the saved choice read at the scene's start (only 1 or more counts as on),
// switching off clears the car and fades to silence, switching on fades back unfiltered, the
// switch's picture, and no effect at all without a music player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../vehicle/asphalt_car.h"
#include "audio/MusicManager.h"
#include "audio/MusicVolumeManager.h"
#include "core/SavedStateKeys.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/resources/Texture.h"
#include "engine/store/MemorySavedStore.h"
#include "engine/ui/Image.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
constexpr double kFrame = 0.02;

struct SwitchScene {
    Engine engine{EngineOptions{2, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    MusicManager* music = nullptr;
    AudioSource* source = nullptr;
    AudioLowPassFilter* filter = nullptr;
    std::shared_ptr<Texture> on = std::make_shared<Texture>("MusicOn", 2, 2);
    std::shared_ptr<Texture> off = std::make_shared<Texture>("MusicOff", 2, 2);

    // The store is registered before the music player is made, so it is there for any component
    // that reads a saved choice.
    explicit SwitchScene(bool withMusic = true) { engine.services().Set<ISavedStore>(store); if (withMusic) MakeMusic(); }
    void MakeMusic() {
        GameObject* o = engine.CreateObject("MusicManager");
        // Kept inactive until the source and the filter are assigned, so the player doesn't start
        // without them.
        o->SetActive(false);
        source = o->AddComponent<AudioSource>();
        filter = o->AddComponent<AudioLowPassFilter>();
        music = o->AddComponent<MusicManager>();
        music->Source = source;
        music->lowPassFilter = filter;
        o->SetActive(true);
    }
    // The switch is active at once, but its pictures are assigned before the engine steps again.
    // The tests step the engine before they check what the switch has done with the saved choice.
    MusicVolumeManager* Switch() {
        GameObject* o = engine.CreateObject("MusicSwitch");
        auto* icon = engine.CreateObject("MusicIcon")->AddComponent<Image>();
        auto* sw = o->AddComponent<MusicVolumeManager>();
        sw->MusicOn = on;
        sw->MusicOFF = off;
        sw->MusicIcon = icon;
        return sw;
    }
    void Seconds(double s) { engine.Step(static_cast<int>(s / kFrame + 0.5), kFrame); }
};

TEST(MusicVolumeManager, TheSavedChoiceIsReadAtTheStartAndOnlyOneOrMoreIsOn) {
    struct Case {
        bool saved;
        float value;
        bool on;
    };
    // With nothing saved the music is on. A saved 0.5 counts as off, not as half volume, and 2.0
    // counts as on and is written back as 1.
    for (Case c : {Case{false, 0, true}, Case{true, 1.0f, true}, Case{true, 0.5f, false}, Case{true, 0.0f, false},
                   Case{true, 2.0f, true}}) {
        SwitchScene s;
        if (c.saved) s.store->SetFloat(keys::kMusicVolume, c.value);
        MusicVolumeManager* sw = s.Switch();
        // Slightly longer than a full two-second fade, so the volume has reached its end value in
        // either direction.
        s.Seconds(2.2);
        EXPECT_EQ(s.music->musicIsEnabled, c.on) << c.value;
        EXPECT_FLOAT_EQ(s.source->volume(), c.on ? 1.0f : 0.0f);
        // The fallback of -1 tells a key that was never written from a saved 0.
        EXPECT_FLOAT_EQ(s.store->GetFloat(keys::kMusicVolume, -1), c.on ? 1.0f : 0.0f) << "the switch writes 1 or 0";
        EXPECT_EQ(sw->MusicIcon->sprite, c.on ? s.on : s.off);
    }
}

TEST(MusicVolumeManager, OffInADriveFadesToSilenceAndOnComesBackUnfilteredUntilTheNextSpawn) {
    SwitchScene s;
    MusicVolumeManager* sw = s.Switch();
    s.Seconds(0.1);
    CarController* car = test::CarOnFlatAsphalt(s.engine, 500.0f);
    // SetPlayerCar takes no argument, so the car has to be registered as the player's vehicle
    // first.
    VehicleRegistry::Of(s.engine).RegisterPlayerVehicle(car);
    sw->SetPlayerCar();
    EXPECT_EQ(s.music->PlayerController.Get(), car);
    s.Seconds(0.2);
    EXPECT_FLOAT_EQ(s.filter->cutoffFrequency(), 1000.0f) << "a standing car muffles the music";

    // The first call switches off, because music without a saved choice starts switched on.
    sw->ChangeMusicVolume();
    EXPECT_EQ(s.music->PlayerController.Get(), nullptr) << "the coupling stops at once";
    s.Seconds(0.1);
    EXPECT_FLOAT_EQ(s.filter->cutoffFrequency(), 22000.0f);
    // The fade starts from the driving volume the car left (40 % at a standstill).
    s.Seconds(0.4);
    // The fade loses 0.5 a second, the rate of a full fade in two seconds. Half a second has
    // passed since the switch, so 0.4 - 0.25 leaves 0.15.
    EXPECT_NEAR(s.source->volume(), 0.4f - 0.5f * 0.5f, 0.02f) << "still fading";
    // From 0.4 the fade needs 0.8 s in all; this wait brings the total to 1 s.
    s.Seconds(0.5);
    EXPECT_FLOAT_EQ(s.source->volume(), 0.0f);

    sw->ChangeMusicVolume();
    // The way back from silence covers the whole range and so takes two seconds. The car still
    // stands on the asphalt, and a volume of 1 instead of 0.4 shows that it no longer has a say.
    s.Seconds(2.1);
    EXPECT_FLOAT_EQ(s.source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(s.filter->cutoffFrequency(), 22000.0f);
    EXPECT_EQ(s.music->PlayerController.Get(), nullptr) << "the car comes back only with the next spawn";
}

TEST(MusicVolumeManager, WithoutAMusicPlayerTheSwitchDoesNothing) {
    SwitchScene s(false);
    MusicVolumeManager* sw = s.Switch();
    s.Seconds(0.1);
    sw->DisableMusic();
    // Even the saved choice stays untouched, so a scene without music can't change what the next
    // scene with music reads.
    EXPECT_FALSE(s.store->HasKey(keys::kMusicVolume));
    EXPECT_EQ(sw->MusicIcon->sprite, nullptr);
}

}  // namespace
}  // namespace smk
