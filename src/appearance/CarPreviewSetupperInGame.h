#pragma once
// A car tile of the drive's car picker: the car's icon and grip badge. A tap swaps the player's
// car for this one on the spot.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class Image;
class RawImage;
class Texture;

class CarPreviewSetupperInGame : public Component, public IPointerClickHandler {
public:
    Ref<RawImage> Preview;
    Ref<Image> GripIcon;
    std::shared_ptr<Texture> GripTypeIcons[2];
    std::string carName;

    // Shows the icon "CarIcons/" + name; a car without one shows an empty picture.
    void SetupPreviewImage(const std::string& name);
    // Mode 2 (drift) shows sprite 0, any other mode sprite 1.
    void SetupPriceUI(int grip);
    void SetCarName(const std::string& name) { carName = name; }
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace smk
