/*
 * Splits a networked car into an owner that sends and a remote copy that shows what it receives.
 * Start chooses between offline, where the component destroys itself, and StartOnline, which fixes
 * the role. From then on FixedUpdate either sends the car's state or samples the interpolator,
 * which the state subscription fills. The sampled inputs are kept in received_, and the controller
 * collects them through NextInputs.
 */
#include "vehicle/CarNetworkSync.h"

#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "vehicle/MasterCarRule.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/net/rooms/RoomObjects.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateCodec.h"

namespace smk {

namespace {
// Same threshold as CarLamps::kBrakeLightPedal; keep the two equal so the sent brake flag and the
// lamps agree on what counts as braking.
constexpr float kPedal = 0.1f;
}  // namespace

void CarNetworkSync::Start() {
    car_ = GetComponent<CarController>();
    NetworkView* view = GetComponent<NetworkView>();
    const IRoomClient* rooms = engine().services().Get<IRoomClient>();
    const bool online = rooms && rooms->InRoom() && view && view->viewId > 0;
    if (!online) {
        if (GameObject* tag = playerNickname.Get()) engine().Destroy(tag);
        if (view) engine().Destroy(view);
        engine().Destroy(this);
        return;
    }
    StartOnline(*view);
}

void CarNetworkSync::StartOnline(NetworkView& view) {
    view_ = &view;
    const IRoomClient& rooms = *engine().services().Get<IRoomClient>();
    // Zero means there is no car to remove; any other result is the view id of the older car.
    if (const int older = MasterCarToRemove(rooms, view.viewId)) {
        if (auto* objects = engine().services().Get<RoomObjects>()) {
            if (NetworkView* old = objects->FindView(older)) engine().Destroy(&old->gameObject());
        }
    }
    owner_ = view.IsMine();
    remote_ = !owner_;
    CarController* car = car_.Get();
    if (remote_ && car) {
        // A remote copy takes its pose from the network, so local control is switched off and the
        // body made kinematic; otherwise the physics forces would pull against MovePosition and
        // MoveRotation.
        car->canControl = false;
        car->SetInputSource(this);
        if (Rigidbody* rb = car->rigidbody()) rb->SetKinematic(true);
        // The handler holds Refs instead of `this` or raw pointers, and tests them on each call
        // because the car or view may be gone by then.
        Ref<CarController> carRef(car);
        Ref<NetworkView> viewRef(&view);
        view.On(kHighBeamRpc, [carRef, viewRef](const RoomRpc& rpc) {
            // Only the car's owner flashes its lights; anyone else's call is ignored.
            if (!viewRef || !viewRef->IsFromOwner(rpc)) return;
            if (CarController* c = carRef.Get(); c && !rpc.params.empty()) {
                if (const bool* on = std::get_if<bool>(&rpc.params.front())) c->highBeamHeadLightsOn = *on;
            }
        });
        // Starts the clock now, so the time since the last state is measured from the start until
        // the first one arrives. Refused states do not move it.
        lastStateAt_ = engine().time().unscaledTime();
        stateSub_ = view.stateReceived.Subscribe(
            [this](const ObjectStateMessage& m) {
                // Another player's bytes: a state that is not a car state moves nothing.
                if (auto state = DecodeCarState(m.payload)) {
                    lastStateAt_ = engine().time().unscaledTime();
                    interpolator_.Push(m.sequence, m.sentAt, *state, lastStateAt_);
                } else {
                    ++refused_;
                }
            });
    }
}

// The state callback captures `this`, so it must be removed before the component goes away.
void CarNetworkSync::OnDestroy() {
    if (NetworkView* view = view_.Get()) view->stateReceived.Unsubscribe(stateSub_);
}

// Returns neutral inputs until ShowRemote has had its first sample.
DriverInputs CarNetworkSync::NextInputs(const CarController&, float) { return received_; }

void CarNetworkSync::FixedUpdate() {
    CarController* car = car_.Get();
    if (!car || !view_) return;
    if (owner_) Send(*car);
    if (remote_) ShowRemote(*car);
}

void CarNetworkSync::Send(CarController& car) {
    NetworkView& view = *view_;
    // Checked ahead of the send interval, so a flash goes out on the next physics step instead of
    // waiting up to 0.05 s. A car that starts with high beams on differs from the initial false
    // and is announced too.
    if (car.highBeamHeadLightsOn != sentHighBeam_) {
        sentHighBeam_ = car.highBeamHeadLightsOn;
        view.Rpc(kHighBeamRpc, RpcTarget::Others, {sentHighBeam_});
    }
    const double now = engine().time().unscaledTime();
    if (now < nextSend_) return;
    // Counted from now, not from the previous deadline, so a long pause is followed by one state
    // and not a burst.
    nextSend_ = now + kSendInterval;
    auto* rooms = engine().services().Get<IRoomClient>();
    Rigidbody* rb = car.rigidbody();
    if (!rooms || !rb) return;
    CarState state;
    state.position = rb->position();
    state.rotation = rb->rotation();
    state.velocity = rb->velocity();
    state.angularVelocity = rb->angularVelocity();
    const DriverInputs& in = car.inputs();
    state.inputs = {in.throttle, in.brake, in.steer, in.handbrake, car.nitroActive()};
    state.lights = {car.lowBeamHeadLightsOn, in.brake > kPedal, car.direction() < 0};
    if (rooms->SendState(view.viewId, EncodeCarState(state))) ++sent_;
}

void CarNetworkSync::ShowRemote(CarController& car) {
    const auto sample = interpolator_.SampleAt(engine().time().unscaledTime());
    // With no sample, the pose and the last received inputs stay as they are.
    if (!sample) return;
    const CarState& s = sample->state;
    if (Rigidbody* rb = car.rigidbody()) {
        rb->MovePosition(s.position);
        rb->MoveRotation(s.rotation);
    }
    // Nitro travels as a flag, so boost arrives as either 0 or 1.
    received_ = {s.inputs.throttle, s.inputs.brake, s.inputs.steer, s.inputs.handbrake, s.inputs.nitro ? 1.0f : 0.0f};
    car.lowBeamHeadLightsOn = s.lights.headlights;
}

}  // namespace smk
