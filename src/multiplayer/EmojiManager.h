#pragma once
// Emoji thrown into the world: a chosen emoji goes to everyone in the room (kept for players who
// join later) and every machine makes it just above the sender's name tag, where it stays. In a
// single-player drive the button is dimmed and only plays the "not possible" sound.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class ButtonToggleObjects;
class Image;
class InRaceMenuSound;
class NetworkView;
struct RoomRpc;

class EmojiManager : public Component {
public:
    static constexpr const char* kEmojiRpc = "RPC_InstantiateEmoji";
    static constexpr const char* kResourceFolder = "Emoji/";
    static constexpr float kAboveTag = 0.9f;
    static constexpr float kOnlineAlpha = 0.6f;
    static constexpr float kOfflineAlpha = 0.3f;
    static constexpr int kSwitchSound = 0;
    static constexpr int kOfflineSound = 4;

    Ref<NetworkView> view;
    Ref<ButtonToggleObjects> switchEmojiElements;
    Ref<Image> emojiButtonImage;
    Ref<GameObject> noInternetObj;
    Ref<InRaceMenuSound> raceMenuSound;

    void SwitchEmojiElements();
    void InstantiateEmoji(const std::string& emojiName);
    void RPC_InstantiateEmoji(const std::string& SelectedEmoji, const Vector3& position);
    // Emoji made on this machine so far.
    int created() const { return created_; }
    int lastSound() const { return lastSound_; }

    void Awake() override;
    void Start() override;

private:
    void Receive(const RoomRpc& rpc);
    void PlaySound(int index);
    bool online_ = false;
    int created_ = 0;
    int lastSound_ = -1;
};

}  // namespace smk
