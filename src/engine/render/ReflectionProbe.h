#pragma once
// Captures the surroundings into a cube map: the weather's sky capture renders one and copies
// the picture into the scene's custom reflection. Headless nothing renders, but a render request
// still gives a cube texture of the probe's resolution, so the capture code can run unchanged;
// the desktop renderer fills its faces and marks the request finished.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Texture.h"

namespace smk {

enum class ReflectionProbeMode { Baked, Realtime, Custom };
enum class ReflectionProbeRefreshMode { OnAwake, EveryFrame, ViaScripting };
enum class ReflectionProbeClearFlags { Skybox, SolidColor };

class ReflectionProbe : public Component {
public:
    static constexpr int kDefaultResolution = 128;
    static constexpr int kMinResolution = 16;
    static constexpr int kMaxResolution = 2048;
    static constexpr Vector3 kDefaultSize{10.0f, 10.0f, 10.0f};
    static constexpr float kDefaultNearClip = 0.3f;
    static constexpr float kDefaultFarClip = 1000.0f;

    ReflectionProbeMode mode = ReflectionProbeMode::Realtime;
    ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::ViaScripting;
    // The box it affects, centred at the object plus `center`.
    Vector3 size = kDefaultSize;
    Vector3 center = Vector3::zero;
    float intensity = 1.0f;
    int importance = 1;
    float nearClipPlane = kDefaultNearClip;
    float farClipPlane = kDefaultFarClip;
    ReflectionProbeClearFlags clearFlags = ReflectionProbeClearFlags::Skybox;
    Color backgroundColor = Color::black;
    uint32_t cullingMask = 0xFFFFFFFFu;

    // Face size in pixels of the captured cube map, kept within kMinResolution..kMaxResolution.
    int resolution() const { return resolution_; }
    void SetResolution(int pixels);

    // Asks the renderer for a capture; returns its id. The cube texture exists from now on.
    int RenderProbe();
    bool IsFinishedRendering(int renderId) const { return renderId > 0 && renderId <= finishedId_; }
    // The captured picture (null before the first request).
    std::shared_ptr<CubeTexture> texture() const { return texture_; }

    // ---- for the renderer ----
    bool renderRequested() const { return requestedId_ > finishedId_; }
    int requestedRenderId() const { return requestedId_; }
    // The renderer has drawn the faces of texture() for every request up to now.
    void MarkRendered() { finishedId_ = requestedId_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int resolution_ = kDefaultResolution;
    int requestedId_ = 0;
    int finishedId_ = 0;
    std::shared_ptr<CubeTexture> texture_;
};

}  // namespace smk
