#pragma once
// A scene for the player car's setup components: a car of the vehicle package on flat asphalt with
// the game's car components, a saved store in memory, and stand-ins for the driving scene's
// manager and the room service.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CarNameHolder.h"
#include "core/IDrivingSceneManager.h"
#include "core/SetupBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/store/MemorySavedStore.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk::setup_test {

constexpr double kStep = 0.02;

// Records what the car setup tells the driving scene's manager.
class FakeSceneManager : public Component, public IDrivingSceneManager {
public:
    bool online = false;
    int selectedBehaviorIndex = -1;
    int gripIndex = -1;
    int gripCalls = 0;
    bool GetMultiplayerActive() const override { return online; }
    void SetSelectedBehaviorIndex(int i) override { selectedBehaviorIndex = i; }
    void SetGripIndex(int i) override {
        gripIndex = i;
        ++gripCalls;
    }
};

// A room with the local player as actor 1; nothing is sent anywhere.
class FakeRooms : public IRoomClient {
public:
    bool Connect(const RoomConnectSettings&) override { return false; }
    bool ConnectUsingSettings() override { return false; }
    void Disconnect() override {}
    bool IsConnected() const override { return true; }
    void SetNickname(const std::string& n) override { nick_ = n; }
    const std::string& Nickname() const override { return nick_; }
    bool SetLocalPlayerProperties(const Properties& changes) override {
        for (const auto& [k, v] : changes) props_[k] = v;
        return true;
    }
    const Properties& LocalPlayerProperties() const override { return props_; }
    bool JoinLobby(const RoomFilter&) override { return false; }
    bool JoinRandomRoom(const RoomFilter&) override { return false; }
    bool JoinRandomOrCreateRoom(const RoomFilter&, const std::string&, const RoomOptions&) override { return false; }
    bool ReconnectAndRejoin() override { return false; }
    bool RejoinRoom() override { return false; }
    bool SetRoomCustomProperties(const Properties&) override { return false; }
    bool SetExpectedUsers(const std::vector<std::string>&) override { return false; }
    Properties props_;
    bool JoinLobby() override { return false; }
    bool LeaveLobby() override { return false; }
    bool InLobby() const override { return false; }
    const std::vector<RoomInfo>& RoomList() const override { return rooms_; }
    bool CreateRoom(const std::string&, const RoomOptions&) override { return false; }
    bool JoinRoom(const std::string&) override { return false; }
    bool JoinOrCreateRoom(const std::string&, const RoomOptions&) override { return false; }
    bool LeaveRoom() override { return false; }
    bool InRoom() const override { return true; }
    const RoomInfo* CurrentRoom() const override { return &room_; }
    std::vector<RoomPlayer> Players() const override { return {}; }
    std::optional<RoomPlayer> FindPlayer(int) const override { return std::nullopt; }
    int LocalActorNumber() const override { return 1; }
    int MasterActorNumber() const override { return 1; }
    bool SetRoomOpen(bool) override { return false; }
    bool SetRoomVisible(bool) override { return false; }
    bool KickPlayer(int, bool) override { return false; }
    std::optional<uint32_t> ServerTimeMs() const override { return std::nullopt; }
    bool LoadSceneForRoom(const std::string&) override { return false; }
    void SetMessageQueueRunning(bool) override {}
    bool IsMessageQueueRunning() const override { return true; }
    std::optional<NetworkObjectInfo> Instantiate(const std::string&, const Vector3&, const Quaternion&, int) override {
        return std::nullopt;
    }
    bool Destroy(int) override { return false; }
    std::optional<NetworkObjectInfo> FindObject(int) const override { return std::nullopt; }
    std::vector<NetworkObjectInfo> Objects() const override { return {}; }
    bool SendRpc(int, const std::string&, RpcTarget, std::vector<RpcValue>) override { return false; }
    bool SendState(int, std::span<const uint8_t>) override { return false; }
    void Pump() override {}

private:
    std::string nick_;
    std::vector<RoomInfo> rooms_;
    RoomInfo room_;
};

inline std::shared_ptr<PhysicsMesh> FlatQuad(float half) {
    std::vector<Vector3> v{{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    return std::make_shared<PhysicsMesh>(std::move(v), std::vector<int>{0, 1, 2, 0, 2, 3});
}

struct Scene {
    Scene() : engine({1, false}), store(std::make_shared<MemorySavedStore>()) {
        engine.services().Set<ISavedStore>(store);
    }
    void Steps(int n) { engine.Step(n, kStep); }
    void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

    void Ground() {
        GameObject* g = engine.CreateObject("Ground");
        auto* col = g->AddComponent<MeshCollider>();
        col->SetSharedMesh(FlatQuad(500.0f));
        col->SetSharedMaterial(VehicleSettings::Of(engine).asphaltMaterial);
    }
    FakeSceneManager* Manager(bool online = false) {
        auto* m = engine.CreateObject("Gameplay Scene Manager")->AddComponent<FakeSceneManager>();
        m->online = online;
        return m;
    }

    // A car called `name`; `extra` adds components before any of them wakes.
    GameObject* Car(const std::string& name, const std::function<void(GameObject&)>& extra = {}) {
        Engine::BuildScope scope(engine);
        GameObject* root = CarBuilder::Build(engine, {}).root;
        root->transform().SetPosition({0.0f, 0.05f, 0.0f});
        root->AddComponent<CarNameHolder>()->CarName = name;
        root->AddComponent<SetupBehaviour>()->GetNecessaryComponents();
        if (extra) extra(*root);
        return root;
    }

    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
};

}  // namespace smk::setup_test
