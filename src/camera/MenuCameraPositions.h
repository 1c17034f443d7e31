#pragma once
// The menu's one camera glides between authored poses, one per menu screen. Each physics step it
// closes a fixed fraction (LerpTime) of the remaining way to the pose of the current state, so it
// eases in without overshooting. The menu manager sets the state whenever it opens a panel; the
// car orbit view pauses this component while the player turns the camera around the car.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class AudioClip;
class AudioSource;
class GameObject;

class MenuCameraPositions : public Component {
public:
    enum States : int {
        MainMenu = 0,
        LevelSelection = 1,
        DriverSelection = 2,
        CarSelection = 3,
        Credits = 4,
        Customization = 5,
        Review = 6,
        MisteryBox = 7,
        Leaderboard = 8,
    };
    static constexpr int kStateCount = 9;
    static constexpr float kDefaultLerpTime = 0.1f;

    // The camera object that moves.
    Ref<GameObject> MainCamera;
    // One pose object per state, indexed by the state's value.
    std::vector<Ref<GameObject>> Positions;
    States state = MainMenu;
    // Fraction of the remaining way covered per physics step, used clamped to 0..1.
    float LerpTime = kDefaultLerpTime;
    Ref<AudioSource> Source;
    std::vector<std::shared_ptr<AudioClip>> Clips;

    void Awake() override;
    void FixedUpdate() override;

    // Changes the state and plays one transition clip picked at random (also for the same state).
    void SetState(States s);
    // The pose object the camera heads for: the current state's, MainMenu's for a state without one.
    GameObject* TargetPose() const;
    // One step toward the target pose (what every physics step does).
    void StepTowardTarget();
};

}  // namespace smk
