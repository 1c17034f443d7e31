#pragma once
// What a car's setup needs from the driving scene's manager: whether the drive is online, the
// handling preset it hands to the vehicle package (`selectedBehaviorIndex`) and its grip icon
// (`SetGripIndex`). GameplaySceneManager implements it; a car finds it as the first component of
// the scene that implements this interface (Engine::FindObjectOfType<IDrivingSceneManager>), so
// without a manager (menus, tests) the setup skips those steps.
namespace smk {

class IDrivingSceneManager {
public:
    virtual ~IDrivingSceneManager() = default;
    virtual bool GetMultiplayerActive() const = 0;
    virtual void SetSelectedBehaviorIndex(int index) = 0;
    virtual void SetGripIndex(int index) = 0;
};

}  // namespace smk
