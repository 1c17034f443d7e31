#pragma once
// A small driving scene for the weather: a sun, a sky probe, six authored weathers with their sky
// materials, a saved store in memory and, for online drives, a room stand-in whose master and
// sent calls the test sets and reads.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/Light.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "environment/WeatherManager.h"

namespace smk::weather_test {

constexpr double kFrame = 0.02;

struct SentCall {
    int viewId;
    std::string method;
    RpcTarget target;
    std::vector<RpcValue> params;
};

// A room where the local player is actor `local` and the master is actor `master`.
class Rooms : public IRoomClient {
public:
    int local = 1, master = 1;
    std::vector<SentCall> sent;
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
    const std::vector<RoomInfo>& RoomList() const override { return list_; }
    bool CreateRoom(const std::string&, const RoomOptions&) override { return false; }
    bool JoinRoom(const std::string&) override { return false; }
    bool JoinOrCreateRoom(const std::string&, const RoomOptions&) override { return false; }
    bool LeaveRoom() override { return false; }
    bool InRoom() const override { return true; }
    const RoomInfo* CurrentRoom() const override { return &room_; }
    std::vector<RoomPlayer> Players() const override { return {}; }
    std::optional<RoomPlayer> FindPlayer(int) const override { return std::nullopt; }
    int LocalActorNumber() const override { return local; }
    int MasterActorNumber() const override { return master; }
    bool SetRoomOpen(bool) override { return false; }
    bool SetRoomVisible(bool) override { return false; }
    bool KickPlayer(int, bool) override { return false; }
    bool LoadSceneForRoom(const std::string&) override { return false; }
    void SetMessageQueueRunning(bool) override {}
    bool IsMessageQueueRunning() const override { return true; }
    std::optional<NetworkObjectInfo> Instantiate(const std::string&, const Vector3&, const Quaternion&, int) override {
        return std::nullopt;
    }
    bool Destroy(int) override { return false; }
    std::optional<NetworkObjectInfo> FindObject(int) const override { return std::nullopt; }
    std::vector<NetworkObjectInfo> Objects() const override { return {}; }
    bool SendRpc(int viewId, const std::string& method, RpcTarget target, std::vector<RpcValue> params) override {
        sent.push_back({viewId, method, target, std::move(params)});
        return true;
    }
    std::optional<uint32_t> ServerTimeMs() const override { return std::nullopt; }
    bool SendState(int, std::span<const uint8_t>) override { return false; }
    void Pump() override {}

private:
    std::string nick_;
    std::vector<RoomInfo> list_;
    RoomInfo room_;
};

struct WeatherScene {
    Engine engine{EngineOptions{3, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    std::shared_ptr<Rooms> rooms;
    Light* sun = nullptr;
    ReflectionProbe* probe = nullptr;
    NetworkView* view = nullptr;

    explicit WeatherScene(bool online = false) {
        engine.services().Set<ISavedStore>(store);
        store->SetBool(SavedStateKeys::kInternetConnectionActive, online);
        if (online) {
            rooms = std::make_shared<Rooms>();
            engine.services().Set<IRoomClient>(rooms);
        }
        for (int i = 0; i < 6; ++i)
            Resources::Of(engine).RegisterMaterial(WeatherManager::kSkyPathPrefix + std::to_string(i), [this, i] {
                return std::make_shared<Material>(StandardShaders::Of(engine).sky, "Sky" + std::to_string(i));
            });
        GameObject* s = engine.CreateObject("Sun");
        sun = s->AddComponent<Light>();
        sun->type = LightType::Directional;
        RenderSettings::Of(engine).sun = sun;
        probe = engine.CreateObject("SkyProbe")->AddComponent<ReflectionProbe>();
        probe->SetEnabled(false);
    }

    static WeatherManager::Weather Slot(int i) {
        WeatherManager::Weather w;
        w.WeatherName = "Slot" + std::to_string(i);
        w.SunRotation = {10.0f * static_cast<float>(i + 1), 30.0f, 0.0f};
        w.SunColor = Color(1.0f, 0.1f * static_cast<float>(i), 0.5f, 1.0f);
        w.SunIntensity = 0.5f + 0.1f * static_cast<float>(i);
        w.AmbientColor = Color(0.1f * static_cast<float>(i), 0.2f, 0.3f, 1.0f);
        w.FogColor = Color(0.3f, 0.1f * static_cast<float>(i), 0.2f, 1.0f);
        w.UseFoliage = i == 1;
        w.UseMaterialEmission = i == 5;
        w.UseFoggyWeather = i == 2;
        w.useHeadLight = i == 5;
        w.SunShaftLocalPosition = {static_cast<float>(i), 1.0f, 2.0f};
        return w;
    }

    // The weather object as a driving scene makes it; the manager wakes with it.
    WeatherManager* Manager(bool fixed = false, int fixedSlot = 0) {
        GameObject* o = engine.CreateObject("WeatherManager");
        o->SetActive(false);
        view = o->AddComponent<NetworkView>();
        view->viewId = 7;
        auto* m = o->AddComponent<WeatherManager>();
        m->view = view;
        m->SkyProbe = probe;
        m->FixedIndex = fixed;
        m->weatherIndex = fixedSlot;
        for (int i = 0; i < 6; ++i) m->Weathers.push_back(Slot(i));
        o->SetActive(true);
        return m;
    }
    void Frames(int n) { engine.Step(n, kFrame); }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
};

}  // namespace smk::weather_test
