#pragma once
// What an online drive does when players go missing. When this machine's connection to the room
// ends (the server went away, the network dropped) it says so on its notice, with the way back to
// the menu. When another player's car has sent nothing for a while (that player's game was closed
// or lost its network) the car is hidden at once, long before the server gives up on the player
// and removes it, and shown again if it speaks again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

class CarNetworkSync;
class Text;

class RoomDropWatch : public Component {
public:
    static constexpr double kSilentSeconds = 2.5;
    static constexpr double kLookInterval = 0.25;

    Ref<GameObject> noticePanel;
    Ref<Text> noticeText;

    // The notice's button.
    void BackToMenu();
    int hiddenCars() const { return static_cast<int>(hidden_.size()); }
    // The names on the tags this machine shows, joined by ",".
    std::string NameTags() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Lost(DisconnectCause cause);
    std::vector<Ref<GameObject>> hidden_;
    int sub_ = 0;
    double nextLook_ = 0.0;
};

}  // namespace smk
