#pragma once
// A marker the mini-map shows, or the map camera's pivot: it stands where its target car stands
// and turns with the car's heading. The player's marker takes the colour of the player's paint;
// an opponent's marker hides itself (its pool slot is free again) once its car is gone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace smk {

class GameObject;

class MiniMapFollowPlayer : public Component {
public:
    enum class PointerType { camera = 0, player = 1, opponent = 2, police = 3 };
    static constexpr float kOpponentScale = 0.7f;
    // The marker's paint is brighter than the car's, so it stands out on the dark map.
    static constexpr float kPaintBoost = 1.5f;

    PointerType Type = PointerType::camera;
    Ref<GameObject> Target;
    // The marker's colour (the map draws the marker in it).
    Color color = Color::white;

    void SetTarget(GameObject* t) { Target = t; }
    // Reruns the colouring (after every spawn of the player's car).
    void SetPlayerPointerVoid();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine Colour();

    int spawnSub_ = 0;
    bool subscribed_ = false;
};

}  // namespace smk
