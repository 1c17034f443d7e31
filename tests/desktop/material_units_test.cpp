// A material's first draw uploads its pictures; the upload must not land on the shadow map's
// unit, or every lit surface afterwards samples a colour picture as its shadow depth (and a
// strict GL, as in a browser, refuses those draws outright).
#include "GlTestWindow.h"

#include "desktop/GpuTextureCache.h"
#include "desktop/MaterialBinder.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/ShaderCatalog.h"
#include "engine/core/Log.h"
#include "engine/resources/Material.h"

namespace smk {
namespace {

GLuint BoundOn(int unit) {
    GLint id = 0;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    return static_cast<GLuint>(id);
}

TEST(MaterialUnits, AFirstUploadLeavesTheShadowMapOnItsUnit) {
    testing::GlTestWindow window_;
    SMK_REQUIRE_WINDOW(window_);
    Log log;
    ProgramLibrary programs(log);
    GpuTextureCache textures;
    MaterialBinder binder(textures);

    // The frame's shadow map, bound where the programs read it.
    GLuint shadow = 0;
    glGenTextures(1, &shadow);
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow);

    for (MaterialKind kind : {MaterialKind::Standard, MaterialKind::Rim, MaterialKind::TransparentTint}) {
        const int unit = ProgramLibrary::UnitOf(kind, "_MainTex");
        ASSERT_GT(unit, ProgramLibrary::kShadowUnit) << ShaderCatalog::NameOf(kind);
        auto picture = std::make_shared<Texture>("Fresh", 4, 4);  // never uploaded before this draw
        Material m(ShaderCatalog::MakeShader(kind));
        m.SetTexture("_MainTex", picture);
        GlProgram& program = programs.Surface(kind);
        program.Use();
        binder.BindMaterial(program, kind, &m, FrameLighting{});
        EXPECT_EQ(BoundOn(ProgramLibrary::kShadowUnit), shadow) << ShaderCatalog::NameOf(kind);
        const GLuint uploaded = textures.Get(picture);  // already uploaded by the draw: no new binding
        EXPECT_NE(uploaded, 0u);
        EXPECT_EQ(BoundOn(unit), uploaded) << ShaderCatalog::NameOf(kind);
    }
    glDeleteTextures(1, &shadow);
}

}  // namespace
}  // namespace smk
