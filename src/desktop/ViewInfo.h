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
    // The quality level's reach for this view: the camera's cull distances are scaled by
    // cullDistanceScale, and what covers fewer than detailPixels of pixelHeight is left out.
    float cullDistanceScale = 1.0f;
    float detailPixels = 0.0f;
    float pixelHeight = 0.0f;

    // How many pixels of the view's height a sphere of `radius` at `centre` covers.
    float PixelsCovered(const Vector3& centre, float radius) const;

    // Fills the matrices from the pose and lens values above.
    void Finish();
    static ViewInfo FromCamera(const Camera& camera, float aspect);
};

}  // namespace smk
