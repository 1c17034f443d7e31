#pragma once
// The name tag over another player's car. It stays hidden until it is given that player's data
// (which only the other players send, so nobody sees a tag on the own car). Near the camera it
// shows the name, level, badge and platform on a background; from 30 m on only the name and the
// distance. It faces the screen, grows with the distance so it stays readable, and hides while a
// screenshot is being taken.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class GameplaySceneManager;
class Texture;
class WorldLabel;

class PlayerNickname : public Component {
public:
    Ref<GameObject> MainPanel;
    Ref<GameObject> DistancePanel;
    Ref<WorldLabel> backgroundImage;
    std::vector<std::shared_ptr<Texture>> backgroundLegendaryety;
    Ref<WorldLabel> nicknameText;
    Ref<WorldLabel> nicknameFarText;
    Ref<WorldLabel> badgeImage;
    std::vector<std::shared_ptr<Texture>> badgeIcons;
    Ref<WorldLabel> platformImage;
    std::vector<std::shared_ptr<Texture>> platformIcons;
    Ref<WorldLabel> levelText;
    Ref<WorldLabel> distanceText;
    float distanceFromCamera = 0.0f;
    bool nickEnabled = false;
    bool allowUpdate = false;

    void SetupPlayerNickname(const std::string& playerName, int badgeIndex, int backgroundIndex, int playerLevel,
                             int platform);
    void HidePlayerNick();
    void EnablePlayerNick();
    void SetLayer();

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void HidePanels();
    Ref<GameplaySceneManager> subscribedTo_;
    int startedSub_ = 0;
    int finishedSub_ = 0;
};

}  // namespace smk
