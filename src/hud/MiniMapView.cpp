/*
 * Each frame the view takes the pivot marker's position and heading, derives one scale from the
 * camera height and field of view, and puts the world picture and the markers through the same
 * transform, which keeps each arrow on its spot of the picture unless the rim holds it. Arrow
 * images are cached per marker, hidden at the start of the drawing pass and shown again only for
 * markers collected in that frame.
 */
#include "hud/MiniMapView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/MiniMapFollowPlayer.h"
#include "hud/MiniMapManager.h"

namespace smk {

namespace {
Vector2 Flat(const Vector3& v) { return Vector2(v.x, v.z); }
float Yaw(const GameObject& g) { return g.transform().eulerAngles().y; }
Color Visible(Color c) {
    // Paint made brighter than white is drawn at full strength, opaque.
    return Color(std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1.0f);
}
}  // namespace

// With the camera at the origin turned 90 degrees (facing east), a point 10 m east gives (0, 10)
// times the scale, straight up the frame.
Vector2 MiniMapView::ToFrame(const Vector2& point, const Vector2& pivot, float yawDegrees, float unitsPerMetre) {
    const float rad = yawDegrees * Mathf::Deg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float dx = point.x - pivot.x, dz = point.y - pivot.y;
    // Onto the camera's right (cos, -sin) and forward (sin, cos): its heading points up the frame.
    return Vector2((dx * c - dz * s) * unitsPerMetre, (dx * s + dz * c) * unitsPerMetre);
}

// Half the visible ground is height * tan(fov / 2): 140 m at 60 degrees sees about 80.8 m each
// way, so a half frame of 100 units gives about 1.24 units per metre. A zero height or angle
// returns 0 instead of dividing by zero.
float MiniMapView::Scale(float halfSize, float height, float fovDegrees) {
    const float halfWorld = height * std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad);
    return halfWorld > 0.0f ? halfSize / halfWorld : 0.0f;
}

void MiniMapView::LateUpdate() {
    const MiniMapManager* m = manager.Get();
    const MiniMapFollowPlayer* pivotPointer = m ? m->MiniMapCameraPivot.Get() : nullptr;
    const Rect frame = RectTransform::Of(gameObject()).rect();
    const float half = std::min(frame.width, frame.height) * 0.5f;
    const float fov = mapCamera ? mapCamera->fieldOfView : 60.0f;
    const float k = Scale(half, cameraHeight, fov);
    // Without a pivot marker the map rests on the middle of the world with north up.
    const Vector2 pivot = pivotPointer ? Flat(pivotPointer->transform().position()) : Vector2(world.x + world.width * 0.5f, world.y + world.height * 0.5f);
    const float yaw = pivotPointer ? Yaw(pivotPointer->gameObject()) : 0.0f;
    if (RectTransform* img = mapImage.Get()) {
        // The point placed is the middle of the world, so mapImage has to be centred on its
        // anchored position. The picture turns by +yaw, against the car's clockwise turn.
        img->anchoredPosition = ToFrame(Vector2(world.x + world.width * 0.5f, world.y + world.height * 0.5f), pivot, yaw, k);
        img->sizeDelta = Vector2(world.width * k, world.height * k);
        img->transform().SetLocalEulerAngles({0.0f, 0.0f, yaw});
    }
    std::vector<MiniMapFollowPlayer*> pointers;
    CollectPointers(pointers);
    // An arrow whose marker was hidden or lost its target would otherwise stay at its last place.
    for (auto& a : arrows_)
        if (a.image) a.image->gameObject().SetActive(false);
    for (MiniMapFollowPlayer* p : pointers)
        if (Image* arrow = ArrowFor(p)) PlaceArrow(*arrow, *p, pivot, yaw, k, half);
}

void MiniMapView::CollectPointers(std::vector<MiniMapFollowPlayer*>& out) const {
    const MiniMapManager* m = manager.Get();
    if (!m) return;
    auto take = [&out](const Ref<MiniMapFollowPlayer>& p) {
        if (p && p->gameObject().activeInHierarchy() && p->Target) out.push_back(p.Get());
    };
    for (auto& p : m->PolicePointers) take(p);
    for (auto& p : m->OtherPlayerPointers) take(p);
    for (auto& p : m->RacePointers) take(p);
    take(m->PlayerPointer);  // last, so the player's arrow is drawn on top
}

// Entries are matched by marker and reused; one whose image is gone is passed over and a new arrow
// is appended.
Image* MiniMapView::ArrowFor(MiniMapFollowPlayer* p) {
    for (auto& a : arrows_)
        if (a.pointer.Get() == p && a.image) return a.image.Get();
    GameObject* obj = engine().CreateObject("MapArrow", &gameObject());
    RectTransform::Of(*obj).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kArrowSize, kArrowSize});
    auto* img = obj->AddComponent<Image>();
    img->sprite = arrowSprite;
    img->raycastTarget = false;
    arrows_.push_back({p, img});
    return img;
}

void MiniMapView::PlaceArrow(Image& arrow, const MiniMapFollowPlayer& p, const Vector2& pivot, float yaw, float k,
                             float half) {
    using Type = MiniMapFollowPlayer::PointerType;
    Vector2 at = ToFrame(Flat(p.transform().position()), pivot, yaw, k);
    const float rim = half - kArrowSize * 0.5f;
    const float far = std::max(std::fabs(at.x), std::fabs(at.y));
    // Both axes shrink by the same factor, so the arrow keeps its direction: with a rim of 83,
    // (166, 40) becomes (83, 20). The test against 0 avoids dividing by zero when the frame is
    // smaller than an arrow.
    if (far > rim && far > 0.0f) at = Vector2(at.x * rim / far, at.y * rim / far);
    arrow.gameObject().SetActive(true);
    RectTransform& rt = RectTransform::Of(arrow.gameObject());
    rt.anchoredPosition = at;
    const float scale = p.transform().localScale().x;
    rt.sizeDelta = Vector2(kArrowSize * scale, kArrowSize * scale);
    // A car heading east (90) on a north-up map gets -90, a clockwise quarter turn to the right.
    arrow.transform().SetLocalEulerAngles({0.0f, 0.0f, yaw - Yaw(p.gameObject())});
    if (p.Type == Type::police) {
        // Each colour lasts a quarter of a second: at 0.3 s, 1.2 truncates to 1, the second
        // colour.
        const int blink = static_cast<int>(engine().time().time() * kPoliceBlinkRate) % 2;
        arrow.color = policeColors[blink];
    } else {
        arrow.color = p.Type == Type::player ? Visible(p.color) : opponentColor;
    }
}

}  // namespace smk
