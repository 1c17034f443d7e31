#pragma once
// Draws the engine's UI draw list over the finished scene at the window's full size: images,
// raw images and texts in list order, with consecutive pieces that share a texture and a clip
// drawn together.
#include <unordered_map>
#include <vector>

#include "desktop/FontAtlas.h"
#include "desktop/GpuTextureCache.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/RendererSettings.h"
#include "desktop/UiGeometry.h"
#include "engine/ui/UiDrawItem.h"

namespace smk {

class UiPass {
public:
    UiPass(ProgramLibrary& programs, GpuTextureCache& textures, FontLibrary& fonts, RenderStats& stats);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // `items` in draw order, onto a window of width x height pixels.
    void Draw(const std::vector<UiDrawItem>& items, int width, int height);
    // Draw in two halves: Prepare lays out the texts and builds the triangles (processor work
    // that touches no picture being drawn, so it can run while the rasterizer still fills the
    // scene), Submit draws what the last Prepare built onto the bound window.
    void Prepare(const std::vector<UiDrawItem>& items, int width, int height);
    void Submit(int width, int height);

    // The glyph quads of a text item as triangles (text sizes are in canvas units, so they grow
    // with the canvas's scale factor).
    static std::vector<UiVertex> TextTriangles(const UiDrawItem& item, float canvasScale, FontLibrary& fonts,
                                               const FontAtlas** atlas);

private:
    struct Batch {
        GLuint texture = 0;
        bool clipped = false;
        Rect clip;
        size_t first = 0;
        size_t count = 0;
    };
    void Append(std::vector<UiVertex>& verts, std::vector<Batch>& batches, std::vector<UiVertex> add, GLuint texture,
                const UiDrawItem& item);
    void Flush(const std::vector<UiVertex>& verts, const std::vector<Batch>& batches);
    // The atlas on the GPU: one byte a pixel, read as white with the coverage in alpha.
    GLuint FontTexture(const FontAtlas& atlas);

    ProgramLibrary& programs_;
    GpuTextureCache& textures_;
    FontLibrary& fonts_;
    RenderStats& stats_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::unordered_map<const FontAtlas*, GLuint> fontTextures_;
    std::vector<UiVertex> verts_;
    std::vector<Batch> batches_;
};

}  // namespace smk
