/*
 * Converts points between world, camera, viewport and screen space, and answers which layers and
 * distances the camera draws. A world point is first expressed relative to the camera, then scaled
 * so that the view spans 0..1, then placed in the pixels of pixelRect; the way back undoes these
 * steps in reverse. Camera-space depth travels along in z, which is what lets a screen point be
 * turned back into a world point. Pixel sizes come from the target texture if there is one,
 * otherwise from the RenderRegistry, where the camera is listed while enabled.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"

namespace smk {

namespace {
// Points on the camera's plane would divide by zero; they are treated as just in front or behind.
constexpr float kMinDepth = 1e-6f;
}  // namespace

float Camera::CullDistanceForLayer(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane;
    const float d = layerCullDistances[static_cast<size_t>(layer)];
    // Zero or less means the layer has no distance of its own. A layer can shorten the range but
    // not extend it: 1500 with a far plane at 1000 gives 1000.
    return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

bool Camera::RendersLayer(int layer) const {
    // The range test comes first because shifting by a negative or too large amount is undefined.
    return layer >= 0 && layer < kLayerCount && (cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool Camera::WithinCullDistance(const Vector3& worldPoint, int layer) const {
    if (!RendersLayer(layer)) return false;
    const Vector3 local = WorldToCameraPoint(worldPoint);
    // At local (30, 0, 40) the spherical distance is 50 but the depth is 40, so a limit of 45
    // drops the point only in spherical mode. This tests distance, not the view's edges: a point
    // behind the camera has negative depth and passes the depth test.
    const float distance = layerCullSpherical ? local.Magnitude() : local.z;
    return distance <= CullDistanceForLayer(layer);
}

int Camera::targetWidth() const {
    if (targetTexture) return targetTexture->width();
    return RenderRegistry::Of(engine()).screenWidth();
}

int Camera::targetHeight() const {
    if (targetTexture) return targetTexture->height();
    return RenderRegistry::Of(engine()).screenHeight();
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // rect holds fractions of the target: a width of 0.5 on 1920 pixels gives 960.
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A view of zero height counts as square, which avoids dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

float Camera::TanHalfFov() const {
    const float fov = std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::WorldToCameraPoint(const Vector3& world) const {
    const Transform& t = transform();
    // Uses only rotation and position, so the object's scale has no effect on projection.
    return Quaternion::Inverse(t.rotation()) * (world - t.position());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = WorldToCameraPoint(world);
    float nx, ny;
    if (orthographic) {
        // orthographicSize is half the view's height: with size 5, a point 5 above the centre gets
        // ny 1, the top edge.
        nx = v.x / (orthographicSize * aspect());
        ny = v.y / orthographicSize;
    } else {
        float z = v.z;
        // Keeps the sign, so the point stays on its side of the camera; the returned z is still
        // the unadjusted depth.
        if (std::fabs(z) < kMinDepth) z = z < 0.0f ? -kMinDepth : kMinDepth;
        const float tanHalf = TanHalfFov();
        // Behind the camera the negative z mirrors x and y, which may then still fall within 0..1.
        // Callers have to check that the returned z is positive.
        nx = v.x / (z * tanHalf * aspect());
        ny = v.y / (z * tanHalf);
    }
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    Vector3 v;
    if (orthographic) {
        v = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
    } else {
        const float tanHalf = TanHalfFov();
        // Here z must be the distance in front of the camera; with 0, every viewport point lands
        // on the camera's own position.
        v = {nx * viewport.z * tanHalf * aspect(), ny * viewport.z * tanHalf, viewport.z};
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * v;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // An empty view divides by 1 instead of 0, so the result stays finite.
    const float w = r.width != 0.0f ? r.width : 1.0f, h = r.height != 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::Main(Engine& engine) { return RenderRegistry::Of(engine).mainCamera(); }

void Camera::OnEnable() { RenderRegistry::Of(engine()).Add(this); }

void Camera::OnDisable() {
    // Unlike OnEnable, this accepts that there may be no registry, in which case there is nothing
    // to leave.
    if (auto* reg = engine().services().Get<RenderRegistry>()) reg->Remove(this);
}

}  // namespace smk
