/*
 * Draws UI items over the frame in list order. Prepare turns them into one shared vertex list and
 * a list of batches, each a run of vertices with one texture and clip; Submit sets the blend state
 * and has Flush upload the vertices and issue the draws. Prepare must come first, and because it
 * may create font textures it needs a current GL context just as Submit does.
 */
#include "desktop/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "desktop/TextLayout.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace smk {

namespace {
// Holds as long as UiVertex consists of floats alone: 13 of them, so the stride is 52 bytes.
constexpr int kFloatsPerVertex = sizeof(UiVertex) / sizeof(float);

// A missing object or canvas, or a scale of zero or less, counts as 1, so text sizes and corner
// radii don't collapse to nothing.
float CanvasScaleOf(const UiDrawItem& item) {
    if (!item.object) return 1.0f;
    const Canvas* c = Canvas::RootCanvasOf(*item.object);
    const float s = c ? c->ScaleFactor() : 1.0f;
    return s > 0.0f ? s : 1.0f;
}
}  // namespace

UiPass::UiPass(ProgramLibrary& programs, GpuTextureCache& textures, FontLibrary& fonts, RenderStats& stats)
    : programs_(programs), textures_(textures), fonts_(fonts), stats_(stats) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Attribute pointers record the buffer bound when they are set, so this must come before them.
    // Locations 0 to 4 are position, uv, colour, shape position with half size as one group of
    // four, and corner radius; a change to UiVertex's layout has to be repeated here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, shapeX)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, cornerRadius)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    for (auto& [atlas, id] : fontTextures_) glDeleteTextures(1, &id);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

GLuint UiPass::FontTexture(const FontAtlas& atlas) {
    // A new atlas gets an entry of 0, meaning not uploaded yet. The key is the atlas's address and
    // its pixels go up once, so an atlas has to stay in place and unchanged while this pass uses
    // it.
    GLuint& id = fontTextures_[&atlas];
    if (id) return id;
    const auto w = static_cast<size_t>(atlas.width()), h = static_cast<size_t>(atlas.height());
    // Turned over like every texture (the glyphs' uv count rows from the bottom).
    std::vector<uint8_t> rows(w * h);
    for (size_t y = 0; y < h; ++y)
        std::copy_n(atlas.coverage().begin() + static_cast<std::ptrdiff_t>(y * w), w,
                    rows.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w));
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The rows are tightly packed bytes; with the default alignment of 4, a width of 30 would be
    // read as 32 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef SMK_GLES
    // WebGL has no texture swizzle: the coverage goes up as white with it in alpha.
    std::vector<uint8_t> rgba(rows.size() * 4, 255);
    for (size_t i = 0; i < rows.size(); ++i) rgba[i * 4 + 3] = rows[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    // Makes the single channel read as white with the coverage in alpha, the same as the RGBA
    // upload gives.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glGenerateMipmap(GL_TEXTURE_2D);
    // This filter reads mipmap levels, so the texture would be incomplete without the
    // glGenerateMipmap call.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

std::vector<UiVertex> UiPass::TextTriangles(const UiDrawItem& item, float canvasScale, FontLibrary& fonts,
                                            const FontAtlas** atlas) {
    TextRequest req;
    req.text = item.text;
    req.rect = item.rect;
    // The rect is in pixels but font sizes are in canvas units: size 14 at scale 1.5 becomes 21.
    req.pixelSize = static_cast<float>(item.fontSize) * canvasScale;
    req.alignment = item.alignment;
    req.bestFit = item.bestFit;
    req.bestFitMin = static_cast<float>(item.bestFitMinSize) * canvasScale;
    req.bestFitMax = static_cast<float>(item.bestFitMaxSize) * canvasScale;
    const TextLayoutResult laid = TextLayout::Layout(req, fonts);
    *atlas = laid.atlas;
    std::vector<UiVertex> out;
    for (const GlyphQuad& q : laid.quads) UiGeometry::AddQuad(out, q.screen, q.uv, item.color, item);
    return out;
}

void UiPass::Append(std::vector<UiVertex>& verts, std::vector<Batch>& batches, std::vector<UiVertex> add,
                    GLuint texture, const UiDrawItem& item) {
    if (add.empty()) return;
    // Compares with the last batch alone, as joining an earlier one would change what covers what.
    // Two untextured panels, a text and another such panel give three batches.
    const bool same = !batches.empty() && batches.back().texture == texture && batches.back().clipped == item.clipped &&
                      (!item.clipped || batches.back().clip == item.clip);
    // `first` is the list's size before the new vertices go in, so the batch has to be opened
    // ahead of the insert.
    if (!same) batches.push_back(Batch{texture, item.clipped, item.clip, verts.size(), 0});
    batches.back().count += add.size();
    verts.insert(verts.end(), add.begin(), add.end());
}

void UiPass::Flush(const std::vector<UiVertex>& verts, const std::vector<Batch>& batches) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)), verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                      static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    // Left on, the last clip would also cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}

void UiPass::Draw(const std::vector<UiDrawItem>& items, int width, int height) {
    Prepare(items, width, height);
    Submit(width, height);
}

void UiPass::Prepare(const std::vector<UiDrawItem>& items, int width, int height) {
    verts_.clear();
    batches_.clear();
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0.0f) continue;
        if (item.kind == UiDrawKind::Text) {
            const FontAtlas* atlas = nullptr;
            std::vector<UiVertex> glyphs = TextTriangles(item, CanvasScaleOf(item), fonts_, &atlas);
            if (atlas) Append(verts_, batches_, std::move(glyphs), FontTexture(*atlas), item);
            continue;
        }
        const GLuint tex = item.texture ? textures_.Get(item.texture) : 0;
        std::vector<UiVertex> image = UiGeometry::ImageTriangles(item);
        const float radius = UiGeometry::PanelCornerRadius(item, CanvasScaleOf(item), static_cast<float>(width),
                                                           static_cast<float>(height));
        UiGeometry::SetShape(image, item, radius);
        // Plain colours sample the white texture, so they go through the same program as sprites
        // and neighbouring panels can share a batch.
        Append(verts_, batches_, std::move(image), tex ? tex : textures_.white(), item);
    }
}

void UiPass::Submit(int width, int height) {
    if (verts_.empty()) return;
    GlProgram& p = programs_.Overlay();
    p.Use();
    p.Set("uScreen", Vector2(static_cast<float>(width), static_cast<float>(height)));
    glDisable(GL_DEPTH_TEST);
    // AddQuad and AddRadial wind their triangles in opposite directions, so culling would drop one
    // of the two.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // This blend takes colours as already multiplied by their alpha: half-covered white has to
    // arrive as 0.5 in all four channels.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Flush(verts_, batches_);
    glDisable(GL_BLEND);
}

}  // namespace smk
