#include "appearance/CarPreviewSetupperInGame.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace smk {

namespace {
constexpr int kDriftMode = 2;
}

void CarPreviewSetupperInGame::SetupPreviewImage(const std::string& name) {
    if (!Preview) return;
    Preview->texture = Resources::Of(engine()).LoadTexture("CarIcons/" + name);
    // Without an icon the picture stays empty rather than a white block; the tile's label names the car.
    Preview->color = Preview->texture ? Color::white : Color::clear;
    if (auto* label = gameObject().GetComponentInChildren<Text>(true)) label->text = name;
}

void CarPreviewSetupperInGame::SetupPriceUI(int grip) {
    if (!GripIcon) return;
    GripIcon->gameObject().SetActive(true);
    GripIcon->sprite = grip == kDriftMode ? GripTypeIcons[0] : GripTypeIcons[1];
}

void CarPreviewSetupperInGame::OnPointerClick(PointerEventData&) {
    GameplaySceneManager* manager = GameplaySceneManager::Instance;
    if (!manager) return;
    manager->PlayerVehicleName = carName;
    manager->Spawn(true, true);
}

}  // namespace smk
