#pragma once
// On the player's car: two side rays look left and right every few hundredths of a second while
// the car moves. Anything they meet whooshes past (louder with speed); a traffic or police car
// passed closely at speed pays instant stunt points, sounds a horn and may set the police on the
// player. On another player's car in a room the detector removes itself.
#include <memory>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "stunts/NearMissRules.h"

namespace smk {

class AudioClip;
class AudioSource;
class CarController;
class NetworkView;
struct RaycastHit;

class NearMissManager : public Component {
public:
    static constexpr double kRayInterval = 0.03;   // s between looks
    static constexpr double kAfterHitPause = 0.3;  // s after a side's hit before the next side looks
    static constexpr float kSourceMaxDistance = 50.0f;
    // The car's position is at its wheels' feet; the rays ride at the height of the bodies they pass.
    static constexpr float kRayHeight = 0.6f;

    LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers;
    float RayLenght = NearMissRules::kDefaultRayLength;
    Ref<smk::CarController> CarController;
    Ref<AudioSource> Source;
    std::vector<std::shared_ptr<AudioClip>> NearMissClips;
    bool IsMultiplayer = false;
    Ref<NetworkView> view;

    void Start() override;

    // Side-ray hits handled since the car was made (whooshes), and the points they paid.
    int whooshes() const { return whooshes_; }
    int pointsPaid() const { return pointsPaid_; }

private:
    Routine RayRoutine();
    // The nearest hit along one side that is not this car itself.
    bool CastSide(const Vector3& direction, RaycastHit& out) const;
    void HandleHit(const RaycastHit& hit);
    void Whoosh(float speed);
    // A pass of an AI car at scoring speed: its points, the horn and the police.
    void PassedAiCar(GameObject& car, float distance, float speed);

    int whooshes_ = 0;
    int pointsPaid_ = 0;
};

}  // namespace smk
