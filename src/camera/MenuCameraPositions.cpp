/*
 * Moves the camera object toward the pose that belongs to `state`, one step per FixedUpdate.
 * SetState only stores the state and plays a clip; each step looks its target up afresh, so a
 * change midway bends the path from wherever the camera is.
 */
#include "camera/MenuCameraPositions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace smk {

void MenuCameraPositions::Awake() {
    engine().inspector().Publish("menu.cameraState", this,
                                 [this] { return InspectValue(static_cast<long long>(state)); });
}

void MenuCameraPositions::FixedUpdate() { StepTowardTarget(); }

void MenuCameraPositions::SetState(States s) {
    state = s;
    AudioSource* source = Source.Get();
    if (!source || Clips.empty()) return;
    // The upper bound must be exclusive, as `pick` indexes Clips directly.
    const int pick = engine().random().Range(0, static_cast<int>(Clips.size()));
    if (Clips[pick]) source->PlayOneShot(Clips[pick]);
}

GameObject* MenuCameraPositions::TargetPose() const {
    const int index = static_cast<int>(state);
    if (index >= 0 && index < static_cast<int>(Positions.size()))
        if (GameObject* pose = Positions[index].Get()) return pose;
    return Positions.empty() ? nullptr : Positions[MainMenu].Get();
}

void MenuCameraPositions::StepTowardTarget() {
    GameObject* cam = MainCamera.Get();
    GameObject* pose = TargetPose();
    if (!cam || !pose) return;
    // With 0.1 a gap of 10 m shrinks to 9 and then to 8.1, so the steps get shorter as the camera
    // nears the pose.
    const float t = Mathf::Clamp01(LerpTime);
    Transform& c = cam->transform();
    if (t >= 1.0f) {  // the whole way: land on the pose exactly, without rounding left over
        c.SetPositionAndRotation(pose->transform().position(), pose->transform().rotation());
        return;
    }
    const Vector3 position = c.position();
    c.SetPosition(position + (pose->transform().position() - position) * t);
    c.SetRotation(Quaternion::Lerp(c.rotation(), pose->transform().rotation(), t));
}

}  // namespace smk
