#pragma once
// A car's state in an online room. It holds the car's name tag (`playerNickname`), by which the
// game finds a car's tag. When the car starts:
//   - in a single-player drive (no room, or the car has no network identity) it destroys the tag
//     object, the car's network identity and itself: single-player cars carry no tag;
//   - online, the master client's second car (1002) removes the master's first car (1001) on this
//     machine when both exist.
// The owner's copy sends the car's pose, velocities, inputs and lights to the room twenty times a
// second; the other players' copies are moved smoothly from what arrives (their bodies are
// kinematic), drive with the owner's received inputs (this component is their input source, so
// their lamps, sounds and wheels follow the owner's pedals), and light up and honk with the
// owner's high beams, which travel as the remote call "RPC_SetHighBeam".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/SnapshotInterpolator.h"
#include "vehicle/DriverInputs.h"

namespace smk {

class CarController;
class GameObject;
class NetworkView;

class CarNetworkSync : public Component, public IDriverInputSource {
public:
    static constexpr double kSendInterval = 0.05;
    static constexpr const char* kHighBeamRpc = "RPC_SetHighBeam";

    Ref<GameObject> playerNickname;

    bool isOwner() const { return owner_; }
    bool isRemote() const { return remote_; }
    int sentStates() const { return sent_; }
    // Received states that were not a car's (malformed or not finite) and moved nothing.
    int refusedStates() const { return refused_; }
    // When the last state of a remote copy arrived (unscaled seconds; its start before the first).
    double lastStateAt() const { return lastStateAt_; }

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // A remote copy drives with the owner's last received inputs.
    DriverInputs NextInputs(const CarController& car, float dt) override;

private:
    void StartOnline(NetworkView& view);
    void Send(CarController& car);
    void ShowRemote(CarController& car);

    Ref<NetworkView> view_;
    Ref<CarController> car_;
    SnapshotInterpolator interpolator_;
    DriverInputs received_;
    bool owner_ = false;
    bool remote_ = false;
    bool sentHighBeam_ = false;
    double nextSend_ = 0.0;
    double lastStateAt_ = 0.0;
    int sent_ = 0;
    int refused_ = 0;
    int stateSub_ = 0;
};

}  // namespace smk
