#pragma once
// The car selection screen's orbit view: the selection widgets fade out, the orbit widgets fade in,
// the pose camera pauses and the camera rig hangs from a pivot at the car, which the player turns
// by swiping. Leaving fades back, puts the rig loose again (the pose camera then glides it home)
// and turns the pivot back to zero, so the next visit starts straight on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CanvasGroup;
class GameObject;
class MenuCameraPositions;
struct PointerEventData;

class CarViewOrbit : public Component {
public:
    static constexpr float kMinOrbitX = -120.0f;
    static constexpr float kMaxOrbitX = 50.0f;
    // Degrees of yaw per pixel of horizontal swipe.
    static constexpr float kDragDegreesPerPixel = 0.1f;
    // The menu sound played when the orbit view closes.
    static constexpr int kCloseSound = 3;

    bool activated = false;
    Ref<CanvasGroup> group;       // the car selection screen's widgets
    Ref<CanvasGroup> orbitGroup;  // the orbit view's widgets
    Ref<GameObject> carSelectionMenu;
    Ref<GameObject> carOrbitMenu;
    Ref<MenuCameraPositions> menuCameraPositions;
    Ref<GameObject> orbitCameraPivot;
    Ref<GameObject> cameraPivot;
    float orbitX = 0.0f;
    float orbitX_Smoothed = 0.0f;

    void Awake() override;
    void Update() override;

    // Enters the orbit view unless it is on (or one of its fades is still running).
    void StartFadeIn();
    // Leaves the orbit view if it is on.
    void BackToCarMenu();
    // A swipe on the orbit screen turns the target yaw, kept within kMinOrbitX..kMaxOrbitX.
    void OnMobileDrag(const PointerEventData& pointer);
    bool fading() const { return fading_; }

private:
    Routine FadeIn();
    Routine FadeOut();
    void SetAlphas(float selection);

    bool fading_ = false;
};

}  // namespace smk
