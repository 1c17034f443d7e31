/*
 * Watches an online drive for two kinds of silence. The room client's disconnected event leads to
 * Lost, which fills and opens the notice, and BackToMenu closes it and starts the return.
 * Separately, Update looks at the remote cars at intervals, switches off those without recent
 * state and keeps them in hidden_ until they send again. Start also publishes the tags and car
 * counts to the engine's inspector.
 */
#include "multiplayer/RoomDropWatch.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/ui/Text.h"
#include "hud/WorldLabel.h"
#include "multiplayer/LobbyNotices.h"
#include "multiplayer/PlayerNickname.h"
#include "vehicle/CarNetworkSync.h"

namespace smk {

namespace {
// Both Lost and Update do nothing unless a gameplay scene exists and is in multiplayer mode.
bool Online() { return GameplaySceneManager::Instance && GameplaySceneManager::Instance->IsMultiplayerEnabled; }
}  // namespace

void RoomDropWatch::Start() {
    if (GameObject* n = noticePanel.Get()) n->SetActive(false);
    if (IRoomClient* rooms = engine().services().Get<IRoomClient>())
        sub_ = rooms->disconnected.Subscribe([this](DisconnectCause cause) { Lost(cause); });
    engine().inspector().Publish("drive.nameTags", this, [this] { return InspectValue{NameTags()}; });
    engine().inspector().Publish("drive.shownOtherCars", this, [this] {
        long long n = 0;
        for (CarNetworkSync* s : engine().FindObjectsOfType<CarNetworkSync>())
            if (s->isRemote()) ++n;
        return InspectValue{n};
    });
    engine().inspector().Publish("drive.hiddenCars", this, [this] { return InspectValue{static_cast<long long>(hidden_.size())}; });
}

// Skips tags that have not received their player's data yet, so the list holds real names only.
std::string RoomDropWatch::NameTags() const {
    std::string names;
    for (const PlayerNickname* tag : engine().FindObjectsOfType<PlayerNickname>()) {
        if (!tag->nickEnabled || !tag->nicknameText) continue;
        names += (names.empty() ? "" : ",") + tag->nicknameText->text;
    }
    return names;
}

void RoomDropWatch::OnDestroy() {
    if (IRoomClient* rooms = engine().services().Get<IRoomClient>()) rooms->disconnected.Unsubscribe(sub_);
}

void RoomDropWatch::Lost(DisconnectCause cause) {
    // Leaving on purpose (the exit button, a kick) needs no word.
    if (!Online() || cause == DisconnectCause::ClientRequest) return;
    engine().log().Info(std::string("Room connection ended mid-drive: ") + ToText(cause));
    if (Text* t = noticeText.Get()) t->text = LobbyNotices::ForDisconnect(cause);
    if (GameObject* n = noticePanel.Get()) n->SetActive(true);
}

void RoomDropWatch::BackToMenu() {
    if (GameObject* n = noticePanel.Get()) n->SetActive(false);
    if (GameplaySceneManager* m = GameplaySceneManager::Instance) m->StartReturnToMenu();
}

void RoomDropWatch::Update() {
    if (!Online()) return;
    // Unscaled time keeps the silence measure independent of the game's time scale. It is compared
    // with lastStateAt, so both must come from the same clock.
    const double now = engine().time().unscaledTime();
    if (now < nextLook_) return;
    nextLook_ = now + kLookInterval;
    // Cars destroyed while hidden must go first, because the loop below dereferences each entry.
    std::erase_if(hidden_, [](const Ref<GameObject>& g) { return !g; });
    for (auto it = hidden_.begin(); it != hidden_.end();) {
        auto* sync = (*it)->GetComponent<CarNetworkSync>();
        // Revival runs before hiding and uses the same limit, so a car shown here is not hidden
        // again in the same look.
        if (sync && now - sync->lastStateAt() < kSilentSeconds) {
            (*it)->SetActive(true);
            it = hidden_.erase(it);
        } else {
            ++it;
        }
    }
    for (CarNetworkSync* sync : engine().FindObjectsOfType<CarNetworkSync>()) {
        // With the last state at 10.0 s, a look at 12.4 s leaves the car alone and one at 12.5 s
        // hides it. Looks are at least 0.25 s apart, so hiding can come that much later.
        if (!sync->isRemote() || now - sync->lastStateAt() < kSilentSeconds) continue;
        GameObject& car = sync->gameObject();
        engine().log().Info("A player's car went silent; hidden until it speaks again");
        car.SetActive(false);
        hidden_.emplace_back(&car);
    }
}

}  // namespace smk
