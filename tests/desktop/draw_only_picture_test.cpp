// Pictures nothing reads back (a file's, a model's, the mini-map's) are drawn from the GPU's copy
// alone: once uploaded, a draw-only picture gives its pixels back and keeps its size, and the
// renderer goes on drawing the same texture. An ordinary picture keeps its pixels.
#include "GlTestWindow.h"

#include "desktop/GpuTextureCache.h"
#include "hud/MiniMapRaster.h"

namespace smk {
namespace {

TEST(DrawOnlyPicture, ReleasingFreesOnlyADrawOnlyPicturesPixelsAndKeepsItsSize) {
    struct Case {
        bool drawOnly;
        bool released;
        size_t bytesLeft;
    };
    for (const Case c : {Case{true, true, 0}, Case{false, false, 8 * 4 * 4}}) {
        Texture t("Sign", 8, 4);
        t.SetDrawOnly(c.drawOnly);
        const uint64_t revision = t.revision();
        EXPECT_EQ(t.ReleasePixels(), c.released);
        EXPECT_EQ(t.pixels().size(), c.bytesLeft);
        EXPECT_EQ(t.width(), 8);
        EXPECT_EQ(t.height(), 4);
        EXPECT_EQ(t.revision(), revision) << "a release must not ask for another upload";
    }
}

TEST(DrawOnlyPicture, AReleasedPictureGivenAWholeBufferAgainIsAnOrdinaryOne) {
    Texture t("Sign", 2, 2);
    t.SetDrawOnly(true);
    ASSERT_TRUE(t.ReleasePixels());
    t.mutablePixels().assign(2 * 2 * 4, 7);
    EXPECT_FALSE(t.pixelsReleased());
    EXPECT_TRUE(t.hasPixels());
    EXPECT_EQ(t.GetPixel(1, 1).r, 7 / 255.0f);
}

TEST(DrawOnlyPicture, TheMiniMapIsDrawOnlyAndWholeUntilARendererUploadsIt) {
    MiniMapRaster raster(Rect(-50, -50, 100, 100), 64);
    raster.Add({Vector2(0, 0), Vector2(10, 10), 0.0f, Color(1, 0, 0, 1)});
    auto map = raster.Paint("MiniMap", Color(0, 0, 0, 1));
    EXPECT_TRUE(map->drawOnly());
    EXPECT_EQ(map->pixels().size(), 64u * 64u * 4u) << "without a renderer the picture stays whole";
    EXPECT_GT(map->GetPixel(32, 32).r, 0.9f);
}

TEST(DrawOnlyPicture, TheUploadFreesADrawOnlyPicturesPixelsAndKeepsItsTexture) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    GpuTextureCache cache;
    auto drawOnly = std::make_shared<Texture>("DrawOnly", 16, 16);
    drawOnly->SetDrawOnly(true);
    auto ordinary = std::make_shared<Texture>("Ordinary", 16, 16);
    const GLuint id = cache.Get(drawOnly);
    ASSERT_NE(id, 0u);
    ASSERT_NE(cache.Get(ordinary), 0u);
    EXPECT_TRUE(drawOnly->pixelsReleased());
    EXPECT_FALSE(drawOnly->hasPixels());
    EXPECT_EQ(ordinary->pixels().size(), 16u * 16u * 4u);
    EXPECT_EQ(cache.Get(drawOnly), id) << "every later draw uses the texture uploaded the first time";

    // Given new pixels, it goes up again from them.
    drawOnly->mutablePixels().assign(16 * 16 * 4, 200);
    EXPECT_EQ(cache.Get(drawOnly), id);
    EXPECT_TRUE(drawOnly->pixelsReleased());

    drawOnly.reset();
    ordinary.reset();
    cache.CollectUnused();
    EXPECT_EQ(cache.uploadedBytes(), 0u);
}

}  // namespace
}  // namespace smk
