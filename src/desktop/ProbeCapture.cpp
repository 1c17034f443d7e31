/*
 * Renders the scene around a reflection probe into the six faces of a cube, copies the pixels into
 * the probe's engine texture and hands the GPU cube to textures_ to go with it. CaptureDue picks
 * the probes that are due and calls Capture, which takes a camera from FaceView for each face. A
 * slot per probe remembers its two render targets, which one is next and whether it was captured
 * before. The caller's stamp is moved on by each face, so it continues from one probe to the next.
 */
#include "desktop/ProbeCapture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ReflectionProbe.h"

namespace smk {

namespace {
constexpr float kFaceFieldOfView = 90.0f;
// Faces look along each axis with the up that GL's cube layout expects of the picture.
const Vector3 kFaceForward[6] = {Vector3::right, Vector3::left, Vector3::up, Vector3::down, Vector3::forward, Vector3::back};
// An up direction must not be parallel to the view direction, so the faces looking up and down
// take back and forward instead.
const Vector3 kFaceUp[6] = {Vector3::up, Vector3::up, Vector3::back, Vector3::forward, Vector3::up, Vector3::up};
}  // namespace

ViewInfo ProbeCapture::FaceView(int face, const Vector3& position, float nearClip, float farClip) {
    ViewInfo v;
    v.position = position;
    v.rotation = Quaternion::LookRotation(kFaceForward[face], kFaceUp[face]);
    v.fieldOfView = kFaceFieldOfView;
    v.aspect = 1.0f;
    // Keeps the depth range from being empty or reversed: near 0 and far 0 become 0.001 and 0.011.
    v.nearClip = std::max(nearClip, 0.001f);
    v.farClip = std::max(farClip, v.nearClip + 0.01f);
    // Drawn upside down: the face's first row is the picture's top.
    v.mirrored = true;
    v.Finish();
    return v;
}

ProbeCapture::Slot& ProbeCapture::SlotOf(ReflectionProbe& probe) {
    for (Slot& s : slots_)
        if (s.probe.Get() == &probe) return s;
    slots_.push_back(Slot{});
    slots_.back().probe = &probe;
    return slots_.back();
}

int ProbeCapture::CaptureDue(const std::vector<ReflectionProbe*>& probes, const SceneContent& content,
                             const FrameLighting& lighting, const ShadowBinding& shadow, uint64_t& stamp,
                             double timeSeconds) {
    // Slots whose probe is gone are dropped first, and their render targets go with them.
    std::erase_if(slots_, [](const Slot& s) { return !s.probe; });
    int count = 0;
    for (ReflectionProbe* p : probes) {
        if (!p || !p->isActiveAndEnabled()) continue;
        const bool every = p->refreshMode == ReflectionProbeRefreshMode::EveryFrame;
        // An OnAwake probe is due until its slot records a capture. Disabled probes were skipped
        // above, so one enabled later still gets its picture then.
        const bool awake = p->refreshMode == ReflectionProbeRefreshMode::OnAwake && !SlotOf(*p).captured;
        if (!p->renderRequested() && !every && !awake) continue;
        // Capture reads the size from the texture straight away, so it has to exist by then.
        if (!p->texture()) p->RenderProbe();
        Capture(*p, content, lighting, shadow, stamp, timeSeconds);
        p->MarkRendered();
        SlotOf(*p).captured = true;
        ++count;
    }
    return count;
}

void ProbeCapture::Capture(ReflectionProbe& probe, const SceneContent& content, const FrameLighting& lighting,
                           const ShadowBinding& shadow, uint64_t& stamp, double timeSeconds) {
    std::shared_ptr<CubeTexture> cube = probe.texture();
    Slot& slot = SlotOf(probe);
    // The two targets take turns. The cube handed over last time can still be sampled by surfaces
    // in the scene while the other is drawn; reading a texture that is being rendered to is
    // undefined in GL.
    auto& target = slot.targets[slot.next];
    slot.next = 1 - slot.next;
    if (!target) target = std::make_unique<RenderTarget>(RenderTarget::Kind::Cube);
    target->Ensure(cube->size(), cube->size());
    const ViewClear clear = probe.clearFlags == ReflectionProbeClearFlags::Skybox && lighting.skybox ? ViewClear::Sky
                                                                                                    : ViewClear::Color;
    // A probe that asks for the sky when there is no skybox is cleared to the fog colour, not to
    // its own background colour.
    const Color background = probe.clearFlags == ReflectionProbeClearFlags::Skybox ? lighting.fogColor : probe.backgroundColor;
    for (int f = 0; f < 6; ++f) {
        ViewInfo v = FaceView(f, probe.transform().position() + probe.center, probe.nearClipPlane, probe.farClipPlane);
        v.cullingMask = probe.cullingMask;
        // Each face gets a stamp of its own: starting from 10, the six faces take 12, 14 and so on
        // up to 22.
        v.stamp = stamp += 2;
        v.timeSeconds = timeSeconds;
        target->Bind(f);
        views_.Render(v, content, lighting, shadow, clear, background);
        // Rows come back in the face's own order, which is the engine texture's order too.
        std::vector<uint8_t>& px = cube->face(f).mutablePixels();
        // glReadPixels writes size * size * 4 bytes through the bare pointer, 65536 for a face of
        // 128, so the room must be there first.
        px.resize(static_cast<size_t>(cube->size()) * static_cast<size_t>(cube->size()) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, cube->size(), cube->size(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        ++stats_.probeFaces;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, target->texture());
    // The smaller levels are made from the finished faces, so this has to follow the loop; built
    // earlier, they would miss faces drawn afterwards.
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textures_.AdoptCube(cube, target->texture());
}

}  // namespace smk
