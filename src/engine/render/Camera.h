#pragma once
// A view into the world: projection, clip planes, which layers it draws and how far, what it
// clears to, its draw order and where it draws (the screen, or a texture such as the mini-map's).
// The camera looks along its object's forward (+z); screen points are in pixels from the bottom
// left with z the distance in front of the camera in world units.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Texture.h"

namespace smk {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr float kDefaultFieldOfView = 60.0f;
    static constexpr float kDefaultNearClip = 0.3f;
    static constexpr float kDefaultFarClip = 1000.0f;
    static constexpr float kDefaultOrthographicSize = 5.0f;
    // The projection stays finite whatever a script writes into the field of view.
    static constexpr float kMinFieldOfView = 0.00001f;
    static constexpr float kMaxFieldOfView = 179.0f;
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr Color kDefaultBackground{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};

    // Vertical field of view in degrees (perspective cameras).
    float fieldOfView = kDefaultFieldOfView;
    float nearClipPlane = kDefaultNearClip;
    float farClipPlane = kDefaultFarClip;
    bool orthographic = false;
    // Half the view's height in world units (orthographic cameras).
    float orthographicSize = kDefaultOrthographicSize;
    // Per rendering layer, the distance beyond which objects on that layer are not drawn; 0 means
    // "use the far clip plane".
    std::array<float, kLayerCount> layerCullDistances{};
    // False: the distance is the depth along the view axis; true: straight-line distance.
    bool layerCullSpherical = false;
    uint32_t cullingMask = kEverything;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = kDefaultBackground;
    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0.0f;
    // The part of the target it draws into, in 0..1 of its width and height.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Draws into this texture instead of the screen when set.
    std::shared_ptr<Texture> targetTexture;

    // ---- culling ----
    // The distance at which objects on `layer` stop being drawn: its cull distance when set and
    // nearer than the far clip plane, otherwise the far clip plane. Layers outside 0..31 use the far clip.
    float CullDistanceForLayer(int layer) const;
    bool RendersLayer(int layer) const;
    // True when a point on `layer` is drawn as far as layer and distance go (not a frustum test).
    bool WithinCullDistance(const Vector3& worldPoint, int layer) const;

    // ---- target size ----
    // The target's size in pixels: the texture's, or the screen's from the render registry.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // ---- projections ----
    // Viewport points are 0..1 across the camera's rect, z the depth in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // The point in the camera's own frame (x right, y up, z forward), scale ignored.
    Vector3 WorldToCameraPoint(const Vector3& world) const;

    // The enabled camera tagged "MainCamera" that was enabled first, or null.
    static Camera* Main(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

private:
    float TanHalfFov() const;
};

}  // namespace smk
