/*
 * Builds a tiling cloud texture on the CPU, uploads it once, and paints the sky with a single
 * triangle. The constructor and destructor own the texture and vertex array, so both need the GL
 * context current. Each draw binds the sky program and material first, then sets the view, sun and
 * fog uniforms, then the cloud texture and depth state. It must follow the opaque surfaces, whose
 * depths hide the sky behind them.
 */
#include "desktop/SkyPass.h"

#include <cmath>
#include <vector>

#include "desktop/ValueNoise.h"

namespace smk {

namespace {
constexpr int kOctaves = 5;
constexpr int kBaseCells = 4;
constexpr uint32_t kSeed = 0x5EED5u;

// The cloud picture tiles across the sky dome.
float ValueNoise(float u, float v, int cells, int octave) {
    return value_noise::Sample(u, v, cells, octave, kSeed, true);
}
}  // namespace

// Octaves use 4, 8, 16, 32 and 64 cells, each at half the weight of the one before. Dividing by
// the summed weights, 0.96875, brings the total back to full range before it becomes a byte.
std::vector<uint8_t> SkyPass::CloudNoise(int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Divided by size, not size - 1: the last texel stops one step short of 1, so the
            // repeated picture does not show its first column twice.
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            float sum = 0.0f, weight = 0.5f, total = 0.0f;
            for (int o = 0; o < kOctaves; ++o) {
                sum += weight * ValueNoise(u, v, kBaseCells << o, o);
                total += weight;
                weight *= 0.5f;
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(sum / total * 255.0f));
        }
    return out;
}

SkyPass::SkyPass(ProgramLibrary& programs, MaterialBinder& binder, RenderStats& stats)
    : programs_(programs), binder_(binder), stats_(stats) {
    const std::vector<uint8_t> noise = CloudNoise(kNoiseSize);
    glGenTextures(1, &noise_);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Holds no attributes; the core profile still needs a vertex array bound to draw.
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() {
    glDeleteTextures(1, &noise_);
    glDeleteVertexArrays(1, &vao_);
}

void SkyPass::Draw(const ViewInfo& view, const FrameLighting& lighting) {
    if (!lighting.skybox) return;
    GlProgram& p = programs_.Sky(cloudLayers_);
    p.Use();
    binder_.BindMaterial(p, MaterialKind::Sky, lighting.skybox.get(), lighting);
    // Directions only: the sky is infinitely far, so the view's position does not move it.
    const Matrix4 rotationOnly = Matrix4::View(Vector3::zero, view.rotation);
    p.Set("uInvViewProj", (view.projection * rotationOnly).Inverse());
    p.Set("uSunToLight", lighting.sunToLight);
    p.SetRgb("uSunColor", lighting.hasSun ? lighting.sunColor : Color::black);
    p.Set("uTime", static_cast<float>(view.timeSeconds));
    p.Set("uFogMode", lighting.fogMode);
    p.SetRgb("uFogColor", lighting.fogColor);
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, cloudLayers_ > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, equal to the cleared depth, so GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Depth clears obey this mask too, so leaving it off would keep the next clear from working.
    glDepthMask(GL_TRUE);
}

}  // namespace smk
