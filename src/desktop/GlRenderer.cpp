/*
 * Draws one frame of the engine's world and UI. RenderFrame pushes the settings into the passes
 * and gathers the lighting once, then fills the shadow map, because the probes and the cameras
 * both read it. A camera draws into scene_ or into a target of its own, which is then published
 * through the texture cache. Present puts scene_ in the window, the UI goes on top, and unused GPU
 * data is freed last. stamp_ gives each view a new number, so a program can tell whose shared
 * uniforms it holds.
 */
#include "desktop/GlRenderer.h"

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/UiDrawList.h"

namespace smk {

namespace {
// Room in the view counter for the shadow view that follows each camera's.
constexpr uint64_t kStampStep = 2;

SurfaceVariant VariantFor(const RendererSettings& s) {
    SurfaceVariant v;
    v.lamps = std::clamp(s.maxLamps, 0, SurfaceVariant::kMaxLamps);
    // Hard shadows read the map once; every other setting takes the soft count.
    v.shadowTaps = s.shadows == ShadowQuality::Hard ? 1 : SurfaceVariant::kSoftShadowTaps;
    v.vertexLighting = s.sunLighting == SunLighting::PerVertex;
    return v;
}

ViewClear ClearOf(const Camera& c, const FrameLighting& l) {
    switch (c.clearFlags) {
        // A camera that wants the sky in a scene without one falls back to a plain colour.
        case CameraClearFlags::Skybox: return l.skybox ? ViewClear::Sky : ViewClear::Color;
        case CameraClearFlags::SolidColor: return ViewClear::Color;
        case CameraClearFlags::Depth: return ViewClear::Depth;
        case CameraClearFlags::Nothing: return ViewClear::Nothing;
    }
    return ViewClear::Color;
}
}  // namespace

GlRenderer::GlRenderer(Log& log, const std::string& fontPath) : log_(log), programs_(log), fonts_(fontPath) {
    if (!fonts_.ok()) log_.Warning("No UI font at " + fontPath + "; texts are not drawn");
    glGenVertexArrays(1, &presentVao_);
    deviceName_ = gl_api::RendererName();
    deviceQuality_ = render_quality::DefaultFor(deviceName_);
    SetQuality(deviceQuality_);
    log_.Info(std::string("Graphics: ") + deviceName_ + ", quality " + render_quality::NameOf(deviceQuality_));
}

GlRenderer::~GlRenderer() {
    // The caches and programs are members and go after this body, so the context must stay current
    // until the whole renderer is gone.
    if (presentVao_) glDeleteVertexArrays(1, &presentVao_);
}

void GlRenderer::SetQuality(QualityLevel level) { render_quality::Apply(level, settings_); }

RenderTarget& GlRenderer::TargetFor(Camera& camera) {
    // Targets of destroyed cameras go first. The returned reference points at the heap object and
    // not into the vector, so adding another camera's target does not move it.
    std::erase_if(cameraTargets_, [](const CameraTarget& t) { return !t.camera; });
    for (CameraTarget& t : cameraTargets_)
        if (t.camera.Get() == &camera) return *t.target;
    cameraTargets_.push_back({&camera, std::make_unique<RenderTarget>(RenderTarget::Kind::ColorDepth)});
    return *cameraTargets_.back().target;
}

void GlRenderer::DrawShadows(const SceneContent& content, const FrameLighting& lighting, const ViewInfo* mainView) {
    if (!mainView || !shadow_.Prepare(lighting, *mainView, settings_.shadowDistance)) return;
    ViewInfo lightView = shadow_.lightView();
    // Detail is judged in shadow map texels here and not in screen pixels, so the view's height
    // becomes the map's resolution.
    lightView.detailPixels = settings_.casterDetailTexels;
    lightView.pixelHeight = static_cast<float>(lighting.shadowResolution);
    const DrawLists casters = drawer_.Collect(lightView, content.renderers, true);
    shadow_.BeginCasters();
    drawer_.DrawCasters(casters.opaque, shadow_.lightView());
    shadow_.EndCasters();
}

void GlRenderer::DrawCamera(Engine& engine, Camera& camera, const SceneContent& content, const FrameLighting& lighting,
                            double time, bool main) {
    RenderTarget* target = &scene_;
    if (camera.targetTexture) {
        target = &TargetFor(camera);
        target->Ensure(camera.targetTexture->width(), camera.targetTexture->height());
    }
    target->Bind();
    const int tw = target->width(), th = target->height();
    const SoftDepth soft{target->depthTexture(), target->colorOnlyFramebuffer(), target->framebuffer(), tw, th};
    const Rect r = camera.rect;
    // The camera's rect is a fraction of the target: on one 1280 wide, x 0.5 and width 0.5 give x
    // 640 and w 640. Sizes are at least 1, so the aspect below never divides by zero.
    const int x = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * static_cast<float>(tw)));
    const int y = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * static_cast<float>(th)));
    const int w = std::max(1, static_cast<int>(std::lround(std::clamp(r.width, 0.0f, 1.0f) * static_cast<float>(tw))));
    const int h = std::max(1, static_cast<int>(std::lround(std::clamp(r.height, 0.0f, 1.0f) * static_cast<float>(th))));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box, so a camera on part of the target
    // cannot wipe its neighbours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    ViewInfo view = ViewInfo::FromCamera(camera, static_cast<float>(w) / static_cast<float>(h));
    view.stamp = stamp_ += kStampStep;
    view.timeSeconds = time;
    view.cullDistanceScale = settings_.cullDistanceScale;
    view.detailPixels = settings_.detailPixels;
    view.pixelHeight = static_cast<float>(h);
    views_.Render(view, content, lighting, shadow_.binding(), ClearOf(camera, lighting), camera.backgroundColor,
                  settings_.softParticles ? &soft : nullptr);
    if (main && settings_.physicsDebug) physicsLines_.Draw(engine, view);
    glDisable(GL_SCISSOR_TEST);
    // Lets materials sample this camera's picture straight from the GPU, with no upload. Doing it
    // every frame also keeps the cached revision in step with the engine's texture.
    if (camera.targetTexture) textures_.Adopt(camera.targetTexture, TargetFor(camera).texture());
}

void GlRenderer::EndPass(int pass) {
    if (!settings_.timePasses) return;
    // glFinish waits for the GPU; without it only the time to issue the calls would be measured.
    // One pass ends where the next begins, so these calls must follow the order of the work.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    stats_.passMs[pass] += std::chrono::duration<double, std::milli>(now - passStart_).count();
    passStart_ = now;
}

void GlRenderer::RenderFrame(Engine& engine, int width, int height) {
    stats_.Reset();
    if (settings_.timePasses) {
        glFinish();
        passStart_ = std::chrono::steady_clock::now();
    }
    // A window reported as zero pixels still gets one, which keeps the sizes and ratios below
    // valid.
    width = std::max(1, width);
    height = std::max(1, height);
    textures_.SetMipLimit(settings_.textureMipLimit);
    textures_.SetTrilinear(settings_.trilinearTextures);
    programs_.SetSurfaceVariant(VariantFor(settings_));
    sky_.SetCloudLayers(settings_.skyCloudLayers);
    particles_.SetShare(settings_.particleShare);

    RenderRegistry& reg = RenderRegistry::Of(engine);
    const SceneContent content{reg.renderers(), reg.projectors(), reg.particleSystems()};
    const std::vector<Camera*> cameras = reg.cameras();
    Camera* main = reg.mainCamera();
    // With no main camera the first one takes its part: lighting is gathered around it, the
    // shadows use its view and it gets the physics lines. With no cameras at all the frame stays
    // black under the UI.
    if (!main && !cameras.empty()) main = cameras.front();
    // A product of 0.75, if not below the minimum, draws a 1920x1080 window at 1440x810; anything
    // above 1 is cut to 1.
    const float scale = std::clamp(settings_.renderScale * settings_.qualityScale, RendererSettings::kMinRenderScale, 1.0f);
    scene_.Ensure(static_cast<int>(std::lround(static_cast<float>(width) * scale)),
                  static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const double time = engine.time().time();
    const FrameLighting lighting = GatherLighting(engine, settings_, main ? main->transform().position() : Vector3::zero);
    ViewInfo mainView;
    if (main) {
        const Rect pr = main->rect;
        const float aspect = (pr.width * static_cast<float>(width)) / std::max(1.0f, pr.height * static_cast<float>(height));
        mainView = ViewInfo::FromCamera(*main, aspect);
        mainView.stamp = stamp_ += kStampStep;
    }
    DrawShadows(content, lighting, main ? &mainView : nullptr);
    EndPass(RenderStats::kShadowPass);
    probes_.CaptureDue(reg.reflectionProbes(), content, lighting, shadow_.binding(), stamp_, time);
    EndPass(RenderStats::kProbePass);

    // The whole picture is cleared once here, so places that no camera covers, or whose camera
    // clears nothing, start from black and not from the last frame.
    scene_.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras) DrawCamera(engine, *c, content, lighting, time, c == main);
    // Hand the scene to the rasterizer now: the stretch below has to wait for it, and the UI's
    // layout is processor work that can run in the meantime instead of after.
    glFlush();
    ui_.Prepare(BuildUiDrawList(engine), width, height);
    EndPass(RenderStats::kCameraPass);

    Present(width, height);
    EndPass(RenderStats::kBlitPass);
    ui_.Submit(width, height);
    EndPass(RenderStats::kUiPass);
    CollectUnused();
}

void GlRenderer::CollectUnused() {
    // Collecting only lowers the count, so the subtraction cannot wrap. The GPU bytes freed serve
    // as the measure of how much was let go, and 4 MiB or more triggers the trim.
    const size_t before = uploadedBytes();
    meshes_.CollectUnused();
    textures_.CollectUnused();
    // A scene left behind frees its meshes and pictures all at once; the C library keeps the freed
    // pages for later unless asked, and the next scene's load then lands beside them instead of in
    // them. Giving them back once per such clear-out keeps the resident size flat from drive to drive.
#ifdef __GLIBC__
    // glibc's call; other C libraries (the browser build's) have no such thing to ask.
    if (before - uploadedBytes() >= kReleaseToSystemBytes) malloc_trim(0);
#else
    (void)before;
#endif
}

void GlRenderer::Present(int width, int height) {
    // Earlier passes may leave other state behind, so whatever could hide or cut the picture is
    // reset. Depth writes come back on because glClear obeys the depth mask.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    programs_.Present().Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.texture());
    // Blending neighbours costs a CPU rasterizer more than the whole sky: the low level stretches
    // by whole pixels.
    const GLint filter = settings_.smoothUpscale ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // A core context refuses to draw without a bound vertex array. This one has no buffers, so the
    // three corners have to come from the program itself.
    glBindVertexArray(presentVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

std::shared_ptr<Texture> GlRenderer::ReadScreen(int width, int height) const {
    auto shot = std::make_shared<Texture>("Screen", width, height);
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The back buffer's contents are undefined after a swap, so this has to run before the window
    // swaps.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint8_t>& px = shot->mutablePixels();
    const size_t row = static_cast<size_t>(width) * 4;
    // GL's first row is the bottom one: with height 720, row 0 goes to row 719.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
                    px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
    // A window has no see-through pixels: keep the picture opaque whatever alpha the blending left.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return shot;
}

}  // namespace smk
