#pragma once
// Draws what the map camera sees into the mini-map's frame on the HUD: the painted picture of the
// world moved and turned under the camera pivot (the car's heading points up), scaled by the
// camera's field of view from its height, and an arrow for every marker that is shown. Markers
// off the frame stay at its rim, so a chasing police car is seen coming.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace smk {

class Camera;
class GameObject;
class Image;
class MiniMapFollowPlayer;
class MiniMapManager;
class RectTransform;
class Texture;

class MiniMapView : public Component {
public:
    static constexpr float kDefaultHeight = 140.0f;  // m above the car
    static constexpr float kArrowSize = 34.0f;       // canvas units at scale 1
    static constexpr float kPoliceBlinkRate = 4.0f;  // colour swaps per second

    Ref<MiniMapManager> manager;
    Ref<Camera> mapCamera;
    float cameraHeight = kDefaultHeight;
    // The picture of the world, and the square of the world (x, z, width, depth) it covers.
    Ref<RectTransform> mapImage;
    Rect world{-1000.0f, -1000.0f, 2000.0f, 2000.0f};
    std::shared_ptr<Texture> arrowSprite;
    Color opponentColor{1.0f, 0.82f, 0.2f, 1.0f};
    Color policeColors[2] = {{1.0f, 0.15f, 0.15f, 1.0f}, {0.2f, 0.45f, 1.0f, 1.0f}};

    // Where a world point (x, z) lands in the frame, in canvas units from its centre, for a camera
    // at `pivot` turned `yawDegrees`, with `unitsPerMetre`.
    static Vector2 ToFrame(const Vector2& point, const Vector2& pivot, float yawDegrees, float unitsPerMetre);
    // Canvas units per metre for a frame of `halfSize` units seen from `height` with `fovDegrees`.
    static float Scale(float halfSize, float height, float fovDegrees);

    void LateUpdate() override;

private:
    struct Arrow {
        Ref<MiniMapFollowPlayer> pointer;
        Ref<Image> image;
    };
    void CollectPointers(std::vector<MiniMapFollowPlayer*>& out) const;
    Image* ArrowFor(MiniMapFollowPlayer* p);
    void PlaceArrow(Image& arrow, const MiniMapFollowPlayer& p, const Vector2& pivot, float yaw, float k, float half);

    std::vector<Arrow> arrows_;
};

}  // namespace smk
