#pragma once
// One picture the renderer draws the scene into: a camera's view, or one face of a reflection
// probe's capture.
#include <cstdint>

#include "desktop/Matrix4.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

class Camera;

struct ViewInfo {
    Matrix4 view;
    Matrix4 projection;
    Matrix4 viewProj;
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
    float aspect = 1.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The camera whose per-layer cull distances apply (null for probe faces).
    const Camera* camera = nullptr;
    // Probe faces are drawn upside down into the cube map, which turns the triangles' winding.
    bool mirrored = false;
    bool drawSky = true;
    bool drawTransparent = true;
    // Changes for every view, so programs know when the shared uniforms must be written again.
    uint64_t stamp = 0;
    double timeSeconds = 0.0;

    // Fills the matrices from the pose and lens values above.
    void Finish();
    static ViewInfo FromCamera(const Camera& camera, float aspect);
};

}  // namespace smk
