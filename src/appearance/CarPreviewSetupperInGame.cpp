/*
 * Fills a car tile used during a drive, marks the car being driven and swaps to the tile's car on
 * a tap. The mark is worked out by comparing carName with the scene manager's PlayerVehicleName,
 * again after each spawn event.
 */
#include "appearance/CarPreviewSetupperInGame.h"

#include "appearance/CarIcons.h"
#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace smk {

void CarPreviewSetupperInGame::SetupPreviewImage(const std::string& name) {
    CarIcons::Show(engine(), Preview, name);
    if (Text* label = NameText.Get()) label->text = name;
}

void CarPreviewSetupperInGame::SetupPriceUI(int grip) {
    if (!GripIcon) return;
    GripIcon->gameObject().SetActive(true);
    GripIcon->sprite = grip == SavedStateKeys::kGripModeDrift ? GripTypeIcons[0] : GripTypeIcons[1];
}

void CarPreviewSetupperInGame::SetCarName(const std::string& name) {
    carName = name;
    // Each tile's mark has its own name, so a script can ask about one tile's mark.
    if (GameObject* mark = SelectedMark.Get()) mark->SetName(std::string(kSelectedMarkPrefix) + name);
    // The name has just changed, so the earlier comparison no longer holds.
    RefreshSelected();
}

void CarPreviewSetupperInGame::Start() {
    // Remembered so that OnDestroy unsubscribes from the same manager it subscribed to.
    manager_ = GameplaySceneManager::Instance;
    // The mark moves with every spawn: the first one, a respawn and a swap from this row.
    if (GameplaySceneManager* m = manager_.Get()) spawnSub_ = m->OnPlayerCarSpawn.Subscribe([this] { RefreshSelected(); });
    RefreshSelected();
}

void CarPreviewSetupperInGame::OnDestroy() {
    // The callback captures a bare `this`, so it must be removed before the tile goes away. An id
    // of 0 means there is no subscription.
    if (GameplaySceneManager* m = manager_.Get(); m && spawnSub_ != 0) m->OnPlayerCarSpawn.Unsubscribe(spawnSub_);
    spawnSub_ = 0;
}

void CarPreviewSetupperInGame::RefreshSelected() {
    const GameplaySceneManager* m = GameplaySceneManager::Instance;
    // An unnamed tile stays unmarked, even if PlayerVehicleName is empty as well.
    if (GameObject* mark = SelectedMark.Get()) mark->SetActive(m && !carName.empty() && m->PlayerVehicleName == carName);
}

void CarPreviewSetupperInGame::OnPointerClick(PointerEventData&) {
    GameplaySceneManager* manager = GameplaySceneManager::Instance;
    if (!manager) return;
    // Spawn receives no car name, so the name is stored before the call.
    manager->PlayerVehicleName = carName;
    manager->Spawn(true, true);
}

}  // namespace smk
