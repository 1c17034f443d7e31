#pragma once
// Writes what a draw needs into its program: the view's shared values (camera, sun, shadows,
// lamps, ambient, fog, reflection), once per program and view, and a material's properties with
// the catalogue's defaults for those it never wrote, with its textures on their units.
#include "desktop/FrameLighting.h"
#include "desktop/GlProgram.h"
#include "desktop/GpuTextureCache.h"
#include "desktop/Matrix4.h"
#include "desktop/ShaderCatalog.h"
#include "desktop/ViewInfo.h"

namespace smk {

struct ShadowBinding {
    // The depth texture the shadow sampler reads (a one-texel one while shadows are off).
    GLuint texture = 0;
    bool active = false;
    int mode = 0;  // 0 none, 1 hard, 2 soft
    float strength = 1.0f;
    float distance = 0.0f;
    Matrix4 shadowMatrix;
    float texel = 0.0f;
    // How far off a surface, along its normal, its shadow is looked up (world units).
    float normalOffset = 0.0f;
};

class MaterialBinder {
public:
    explicit MaterialBinder(GpuTextureCache& textures) : textures_(textures) {}

    void BindView(GlProgram& program, const ViewInfo& view, const FrameLighting& lighting, const ShadowBinding& shadow);
    void BindMaterial(GlProgram& program, MaterialKind kind, const Material* material, const FrameLighting& lighting);
    // The uv tiling and offset a material asks for (`_MainTex_ST`), or none.
    static Vector4 TilingOf(const Material* material);

private:
    void BindValue(GlProgram& program, MaterialKind kind, const CatalogProperty& p, const Material::Value& v,
                   const FrameLighting& lighting);
    GpuTextureCache& textures_;
};

}  // namespace smk
