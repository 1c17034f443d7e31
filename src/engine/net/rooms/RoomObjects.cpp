/*
 * Keeps the scene in step with the room by turning the client's events into work on game objects.
 * FrameEnd pumps the client, whose events then build or destroy objects, pass calls and states to
 * the view with the matching id, or start a scene load. The views_ map behind those lookups is
 * filled by waking views, by spawning and by the search in FindView.
 */
#include "engine/net/rooms/RoomObjects.h"

namespace smk {

std::shared_ptr<RoomObjects> RoomObjects::Install(Engine& engine, std::shared_ptr<IRoomClient> client,
                                                  Spawner spawner) {
    engine.services().Set<IRoomClient>(client);
    auto objects = std::make_shared<RoomObjects>(engine, std::move(client), std::move(spawner));
    engine.services().Set<RoomObjects>(objects);
    // The engine gets a raw pointer here, so the destructor has to take the system out again.
    engine.AddSystem(objects.get());
    return objects;
}

RoomObjects::RoomObjects(Engine& engine, std::shared_ptr<IRoomClient> client, Spawner spawner)
    : engine_(engine), client_(std::move(client)), spawner_(std::move(spawner)) {
    objectSubs_.push_back({&client_->objectInstantiated, client_->objectInstantiated.Subscribe(
                                                             [this](const NetworkObjectInfo& o) { OnInstantiated(o); })});
    objectSubs_.push_back({&client_->objectDestroyed, client_->objectDestroyed.Subscribe(
                                                          [this](const NetworkObjectInfo& o) { OnDestroyed(o); })});
    rpcSub_ = client_->rpcReceived.Subscribe([this](const RoomRpc& rpc) {
        if (auto* view = FindView(rpc.viewId)) view->Deliver(rpc);
    });
    stateSub_ = client_->stateReceived.Subscribe([this](const ObjectStateMessage& m) {
        if (auto* view = FindView(m.viewId)) view->stateReceived.Invoke(m);
    });
    sceneSub_ = client_->sceneLoadRequested.Subscribe([this](const std::string& s) { OnSceneRequested(s); });
    sceneLoadedSub_ = engine_.scenes().sceneLoaded.Subscribe([this](const std::string&) {
        // Scene loads the room did not ask for raise this event too; with no room load pending,
        // the queue is left as it is.
        if (!waitingForScene_) return;
        waitingForScene_ = false;
        client_->SetMessageQueueRunning(true);
    });
}

RoomObjects::~RoomObjects() {
    // The handlers capture this, so they must be gone before the object is. client_ is still held
    // at this point, which keeps the stored event pointers valid.
    for (auto& [event, id] : objectSubs_) event->Unsubscribe(id);
    client_->rpcReceived.Unsubscribe(rpcSub_);
    client_->stateReceived.Unsubscribe(stateSub_);
    client_->sceneLoadRequested.Unsubscribe(sceneSub_);
    engine_.scenes().sceneLoaded.Unsubscribe(sceneLoadedSub_);
    engine_.RemoveSystem(this);
}

GameObject* RoomObjects::Instantiate(const std::string& templateName, const Vector3& position,
                                     const Quaternion& rotation, int group) {
    // The own copy is built inside the client's call, by OnInstantiated.
    auto info = client_->Instantiate(templateName, position, rotation, group);
    if (!info) return nullptr;
    NetworkView* view = FindView(info->viewId);
    return view ? &view->gameObject() : nullptr;
}

bool RoomObjects::Destroy(GameObject* object) {
    auto* view = object ? object->GetComponent<NetworkView>() : nullptr;
    return view && client_->Destroy(view->viewId);
}

NetworkView* RoomObjects::FindView(int viewId) {
    auto it = views_.find(viewId);
    // An entry whose Ref no longer yields a view falls through to the search, and a match there
    // replaces it.
    if (it != views_.end() && it->second) return it->second.Get();
    // A scene view that woke before the room service was installed.
    for (NetworkView* view : engine_.FindObjectsOfType<NetworkView>(true)) {
        if (view->viewId != viewId) continue;
        Register(view);
        return view;
    }
    return nullptr;
}

void RoomObjects::Register(NetworkView* view) {
    if (view && view->viewId > 0) views_[view->viewId] = Ref<NetworkView>(view);
}

void RoomObjects::OnInstantiated(const NetworkObjectInfo& info) {
    GameObject* object = spawner_ ? spawner_(engine_, info) : nullptr;
    if (!object) {
        engine_.log().Info("Room object " + std::to_string(info.viewId) + ": nothing to build from '" +
                           info.templateName + "'");
        return;
    }
    auto* view = object->GetComponent<NetworkView>();
    if (!view) view = object->AddComponent<NetworkView>();
    view->viewId = info.viewId;
    view->ownerActor = info.ownerActor;
    // Awake skips a view whose id is still 0, so one that woke before the id was set above gets
    // into the map here. Registering twice only overwrites the same entry.
    Register(view);
}

// An id without an entry, such as an object the spawner built nothing for, is ignored. When the
// view is already gone, its entry is still erased.
void RoomObjects::OnDestroyed(const NetworkObjectInfo& info) {
    auto it = views_.find(info.viewId);
    if (it == views_.end()) return;
    if (NetworkView* view = it->second.Get()) engine_.Destroy(&view->gameObject());
    views_.erase(it);
}

void RoomObjects::OnSceneRequested(const std::string& scene) {
    if (!loadsScenes_) return;
    // Calls for the new scene's objects wait until it is built.
    client_->SetMessageQueueRunning(false);
    // Set before LoadScene, so that a sceneLoaded raised during that call also restarts the queue.
    waitingForScene_ = true;
    if (engine_.scenes().LoadScene(scene)) return;
    // A load that was refused must undo the wait, or room messages would stay held back until some
    // later scene load.
    waitingForScene_ = false;
    client_->SetMessageQueueRunning(true);
}

}  // namespace smk
