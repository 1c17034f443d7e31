// What the game ships for the weather and the music loads: six weathers with rain in slot 3 and
// the night in slot 5, a sky for every slot the clock can store, the night windows, and music
// tracks numbered from 0 that stream from their files.
#include <gtest/gtest.h>

#include <string>

#include "audio/MusicManager.h"
#include "content/WeatherContent.h"
#include "engine/core/Engine.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Resources.h"
#include "environment/WeatherTimer.h"

namespace smk {
namespace {

struct Assets {
    Engine engine{EngineOptions{1, false}};
    Assets() { Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets"); }
};

TEST(WeatherContent, EverySlotTheClockCanStoreHasAWeatherAndASky) {
    Assets a;
    const auto weathers = WeatherContent::LoadWeathers(a.engine);
    const int slots = (WeatherTimer{}.maxTime - 1) / 10 + 1;
    ASSERT_EQ(static_cast<int>(weathers.size()), slots);
    WeatherContent::RegisterSkies(a.engine);
    for (int i = 0; i < slots; ++i) {
        auto sky = Resources::Of(a.engine).LoadMaterial(WeatherManager::kSkyPathPrefix + std::to_string(i));
        ASSERT_TRUE(sky) << "slot " << i;
        EXPECT_TRUE(sky->HasProperty("_CloudsDensity"));
    }
    EXPECT_TRUE(weathers[WeatherManager::kRainSlot].UseFoggyWeather) << "the rain closes in";
    EXPECT_TRUE(weathers[5].useHeadLight && weathers[5].UseMaterialEmission) << "the night";
    for (int i : {0, 1, 2}) EXPECT_FALSE(weathers[static_cast<size_t>(i)].useHeadLight) << "slot " << i;
    int foliage = 0;
    for (const auto& w : weathers) foliage += w.UseFoliage ? 1 : 0;
    EXPECT_GE(foliage, 1);
}

TEST(WeatherContent, TheNightWindowsLoad) {
    Assets a;
    for (const char* t : {"Textures/FacadePlasterNight", "Textures/FacadeBrickNight", "Textures/FacadeGlassNight"}) {
        auto tex = Resources::Of(a.engine).LoadTexture(t);
        ASSERT_TRUE(tex) << t;
        EXPECT_GT(tex->width(), 0);
    }
}

TEST(WeatherContent, TheMusicTracksStreamFromTheirFiles) {
    Assets a;
    int tracks = 0;
    while (Resources::Of(a.engine).Exists(MusicManager::TrackPath(tracks))) ++tracks;
    EXPECT_GE(tracks, 3);
    for (int i = 0; i < tracks; ++i) {
        auto clip = Resources::Of(a.engine).LoadAudioClip(MusicManager::TrackPath(i));
        ASSERT_TRUE(clip) << i;
        EXPECT_TRUE(clip->streamed()) << "a track is not decoded whole";
        EXPECT_TRUE(clip->samples().empty());
        EXPECT_GT(clip->length(), 45.0);
        EXPECT_LT(clip->length(), 180.0);
    }
}

}  // namespace
}  // namespace smk
