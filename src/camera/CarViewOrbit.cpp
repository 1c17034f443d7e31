/*
 * Lets the player turn the menu camera around the car by dragging, and cross-fades between the car
 * selection screen and the orbit screen. StartFadeIn and BackToCarMenu start the fades; activated
 * is true only between them, and fading_ keeps a new fade-in from starting during either one.
 */
#include "camera/CarViewOrbit.h"

#include "camera/MenuCameraPositions.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "menu/MainMenuManager.h"

namespace smk {

void CarViewOrbit::Awake() {
    engine().inspector().Publish("menu.orbitYaw", this, [this] { return InspectValue(double{orbitX_Smoothed}); });
    engine().inspector().Publish("menu.orbitActive", this, [this] { return InspectValue(activated); });
}

void CarViewOrbit::Update() {
    if (!activated) return;
    // Closes a share of the remaining gap equal to the frame time: with 30 degrees to go and a 0.1
    // s frame it turns 3. The clamp stops a frame longer than a second from overshooting.
    orbitX_Smoothed += (orbitX - orbitX_Smoothed) * Mathf::Clamp01(engine().time().deltaTime());
    if (GameObject* pivot = orbitCameraPivot.Get()) pivot->transform().SetEulerAngles({0.0f, orbitX_Smoothed, 0.0f});
}

void CarViewOrbit::StartFadeIn() {
    if (activated || fading_) return;
    StartRoutine(FadeIn());
}

void CarViewOrbit::BackToCarMenu() {
    if (!activated) return;
    // Cleared before the fade starts, so Update stops turning the pivot and a repeated call
    // returns early.
    activated = false;
    if (MainMenuManager* menu = MainMenuManager::Instance) menu->PlayMenuSound(kCloseSound);
    if (GameObject* screen = carSelectionMenu.Get()) screen->SetActive(true);
    if (MenuCameraPositions* poses = menuCameraPositions.Get()) poses->SetEnabled(true);
    StartRoutine(FadeOut());
}

// Moves only the target angle, within its limits; Update eases the pivot towards it.
void CarViewOrbit::OnMobileDrag(const PointerEventData& pointer) {
    orbitX = Mathf::Clamp(orbitX + pointer.delta.x * kDragDegreesPerPixel, kMinOrbitX, kMaxOrbitX);
}

// The two groups always add up to 1: a selection of 0.25 shows the orbit screen at 0.75.
void CarViewOrbit::SetAlphas(float selection) {
    if (CanvasGroup* g = group.Get()) g->alpha = selection;
    if (CanvasGroup* g = orbitGroup.Get()) g->alpha = 1.0f - selection;
}

Routine CarViewOrbit::FadeIn() {
    fading_ = true;
    if (GameObject* screen = carOrbitMenu.Get()) screen->SetActive(true);
    float a = 1.0f;
    SetAlphas(a);
    while (a > 0.0f) {
        co_await WaitForFrame();
        a -= engine().time().deltaTime();
        SetAlphas(Mathf::Max(a, 0.0f));
    }
    SetAlphas(0.0f);
    // The selection screen is switched off only now, because it has to stay active to be seen
    // fading.
    if (GameObject* screen = carSelectionMenu.Get()) screen->SetActive(false);
    if (MenuCameraPositions* poses = menuCameraPositions.Get()) poses->SetEnabled(false);
    if (GameObject* rig = cameraPivot.Get()) rig->SetParent(orbitCameraPivot.Get(), true);
    fading_ = false;
    activated = true;
}

Routine CarViewOrbit::FadeOut() {
    fading_ = true;
    float a = 0.0f;
    SetAlphas(a);
    while (a < 1.0f) {
        co_await WaitForFrame();
        a += engine().time().deltaTime();
        SetAlphas(Mathf::Min(a, 1.0f));
    }
    SetAlphas(1.0f);
    if (GameObject* screen = carOrbitMenu.Get()) screen->SetActive(false);
    // The rig leaves the pivot before the pivot is turned back below, or it would swing round with
    // it. Zeroing both angles makes the next orbit start straight ahead.
    if (GameObject* rig = cameraPivot.Get()) rig->SetParent(nullptr, true);
    orbitX = 0.0f;
    orbitX_Smoothed = 0.0f;
    if (GameObject* pivot = orbitCameraPivot.Get()) pivot->transform().SetLocalRotation(Quaternion::identity);
    fading_ = false;
}

}  // namespace smk
