#pragma once
// A car tile of the menu's car list: the car's picture, and badges for what it costs (with the
// list price and its discount), the level it needs, or, once owned, its handling. The background
// is bright for an owned car and greyed out otherwise. A tap puts the car on the stand and closes
// the list.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class CarSelectionMenu;
class GameObject;
class Image;
class RawImage;
class Text;
class Texture;

class CarPreviewSetupper : public Component, public IPointerClickHandler {
public:
    // Tiles are named this prefix + the car's name, so scripts find them.
    static constexpr const char* kTileNamePrefix = "CarPreview_";

    Ref<RawImage> Preview;
    Ref<Image> BackgroundImage;
    Ref<GameObject> PriceUI;
    Ref<Text> PriceText;
    Ref<Image> PriceIcon;
    Ref<GameObject> DiscountUI;
    Ref<Text> OriginalPriceText, DiscountText;
    Ref<GameObject> LevelUI;
    Ref<Text> LevelText;
    Ref<Image> GripIcon;
    std::shared_ptr<Texture> GripTypeIcons[2];
    Ref<CarSelectionMenu> CarSelection;
    std::string carName;
    // The car's name under its picture, an "owned" line in place of the price of an owned car, and
    // the mark of the car the next drive uses.
    Ref<Text> NameText;
    Ref<GameObject> OwnedUI;
    Ref<GameObject> SelectedMark;

    // Shows the icon "CarIcons/" + name; a car without one shows an empty picture.
    void SetupPreviewImage(const std::string& name);
    // White when owned, else grey 0.8 at half opacity.
    void SetupBackgroundImage(bool unlocked);
    void SetupPriceUI(bool unlocked, int Price, bool CanEffort, bool enoughtLevel, int levelRequired, bool discounted,
                      int originalPrice, const std::string& discountAmount, int grip);
    void SetCarSelection(CarSelectionMenu* menu) { CarSelection = menu; }
    void SetCarName(const std::string& name) { carName = name; }
    void SetSelected(bool selected);
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace smk
