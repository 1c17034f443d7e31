/*
 * Sends a chosen emoji to the room and builds it from a template wherever the message arrives.
 * InstantiateEmoji only works out the position and sends; the object itself is made by Receive,
 * which checks the parameters and passes them to RPC_InstantiateEmoji. Start sets the online flag
 * that SwitchEmojiElements reads, so it has to run before the button is used.
 */
#include "multiplayer/EmojiManager.h"

#include "core/GameplaySceneManager.h"
#include "core/InRaceMenuSound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "hud/ButtonToggleObjects.h"
#include "vehicle/CarController.h"
#include "vehicle/CarNetworkSync.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace {
// An emoji is named by a peer: only a plain name inside the emoji folder is looked up, never a
// path that could reach another folder's templates.
bool IsPlainName(const std::string& name) {
    // An empty name would leave only the folder prefix as the template path.
    if (name.empty()) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '.') return false;
    return true;
}
}  // namespace

void EmojiManager::Awake() {
    if (NetworkView* v = view.Get()) v->On(kEmojiRpc, [this](const RoomRpc& rpc) { Receive(rpc); });
    engine().inspector().Publish("emoji.created", this, [this] { return InspectValue{static_cast<long long>(created_)}; });
}

void EmojiManager::Start() {
    // Read once here, so a later change of the scene manager's flag does not reach the button.
    online_ = GameplaySceneManager::Instance && GameplaySceneManager::Instance->IsMultiplayerEnabled;
    if (Image* b = emojiButtonImage.Get()) b->color = Color(1, 1, 1, online_ ? kOnlineAlpha : kOfflineAlpha);
    if (GameObject* o = noInternetObj.Get()) o->SetActive(!online_);
}

void EmojiManager::PlaySound(int index) {
    lastSound_ = index;
    if (InRaceMenuSound* s = raceMenuSound.Get()) s->PlaySound(index);
}

void EmojiManager::SwitchEmojiElements() {
    if (!online_) {
        PlaySound(kOfflineSound);
        return;
    }
    if (ButtonToggleObjects* t = switchEmojiElements.Get()) t->SwitchElements();
    PlaySound(kSwitchSound);
}

void EmojiManager::InstantiateEmoji(const std::string& emojiName) {
    CarController* car = VehicleRegistry::Of(engine()).playerVehicle();
    auto* sync = car ? car->GetComponent<CarNetworkSync>() : nullptr;
    const GameObject* tag = sync ? sync->playerNickname.Get() : nullptr;
    NetworkView* v = view.Get();
    // Without a player car that has a name tag there is no place for the emoji, so nothing is
    // sent.
    if (!tag || !v) return;
    const Vector3 at = tag->transform().position() + Vector3(0, kAboveTag, 0);
    v->Rpc(kEmojiRpc, RpcTarget::AllBuffered, {RpcValue{emojiName}, RpcValue{at}});
}

void EmojiManager::Receive(const RoomRpc& rpc) {
    // Parameters go by position, name first and then place, in the order InstantiateEmoji packs
    // them; a wrong type drops the message.
    if (rpc.params.size() < 2) return;
    const auto* name = std::get_if<std::string>(&rpc.params[0]);
    const auto* at = std::get_if<Vector3>(&rpc.params[1]);
    if (name && at) RPC_InstantiateEmoji(*name, *at);
}

void EmojiManager::RPC_InstantiateEmoji(const std::string& SelectedEmoji, const Vector3& position) {
    if (!IsPlainName(SelectedEmoji)) return;
    auto tmpl = Resources::Of(engine()).LoadTemplate(kResourceFolder + SelectedEmoji);
    if (!tmpl) return;
    if (tmpl->Instantiate(engine(), position, Quaternion::identity)) ++created_;
}

}  // namespace smk
