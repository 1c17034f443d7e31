#pragma once
// A car tile of the drive's car picker: the car's picture and name, its grip badge, and a mark on
// the car being driven. A tap swaps the player's car for this one on the spot.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class GameObject;
class GameplaySceneManager;
class Image;
class RawImage;
class Text;
class Texture;

class CarPreviewSetupperInGame : public Component, public IPointerClickHandler {
public:
    static constexpr const char* kSelectedMarkPrefix = "SelectedMark_";

    Ref<RawImage> Preview;
    Ref<Image> GripIcon;
    std::shared_ptr<Texture> GripTypeIcons[2];
    std::string carName;
    Ref<Text> NameText;
    // Shown while this tile's car is the one the drive spawns.
    Ref<GameObject> SelectedMark;

    // Shows the icon "CarIcons/" + name and the name; a car without an icon shows an empty picture.
    void SetupPreviewImage(const std::string& name);
    // Mode 2 (drift) shows sprite 0, any other mode sprite 1.
    void SetupPriceUI(int grip);
    void SetCarName(const std::string& name);
    void OnPointerClick(PointerEventData& data) override;

    void Start() override;
    void OnDestroy() override;

private:
    void RefreshSelected();

    Ref<GameplaySceneManager> manager_;
    int spawnSub_ = 0;
};

}  // namespace smk
