/*
 * Turns a view's pose and lens values into matrices and estimates how large things look in it.
 * FromCamera copies a camera's settings and runs Finish itself; a ViewInfo filled by hand needs
 * Finish after its last change, as nothing recomputes the matrices.
 */
#include "desktop/ViewInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace smk {

void ViewInfo::Finish() {
    view = Matrix4::View(position, rotation);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        projection = Matrix4::Orthographic(-w, w, -h, h, nearClip, farClip);
    } else {
        projection = Matrix4::Perspective(std::clamp(fieldOfView, Camera::kMinFieldOfView, Camera::kMaxFieldOfView),
                                          aspect, nearClip, farClip);
    }
    // Negates y after projection, so it has to happen before viewProj is formed.
    if (mirrored) {
        Matrix4 flip = Matrix4::Identity();
        flip.at(1, 1) = -1.0f;
        projection = flip * projection;
    }
    viewProj = projection * view;
}

float ViewInfo::PixelsCovered(const Vector3& centre, float radius) const {
    // orthographicSize is half the view's height: radius 1 at size 5 and 1000 pixels covers 200.
    if (orthographic) return radius * pixelHeight / std::max(orthographicSize, 0.0001f);
    const float d = Vector3::Distance(centre, position);
    // From inside the sphere it fills the view; this also keeps d = 0 out of the division below.
    if (d <= radius) return pixelHeight;
    const float halfTan = std::tan(std::clamp(fieldOfView, Camera::kMinFieldOfView, Camera::kMaxFieldOfView) * 0.5f *
                                   Mathf::Deg2Rad);
    return radius * pixelHeight / (d * halfTan);
}

ViewInfo ViewInfo::FromCamera(const Camera& camera, float aspect) {
    ViewInfo v;
    v.position = camera.transform().position();
    v.rotation = camera.transform().rotation();
    v.fieldOfView = camera.fieldOfView;
    v.aspect = aspect;
    v.orthographic = camera.orthographic;
    v.orthographicSize = camera.orthographicSize;
    // Perspective depth needs a near plane above 0 and a far plane beyond it.
    v.nearClip = std::max(camera.nearClipPlane, 0.001f);
    v.farClip = std::max(camera.farClipPlane, v.nearClip + 0.01f);
    v.cullingMask = camera.cullingMask;
    v.camera = &camera;
    v.Finish();
    return v;
}

}  // namespace smk
