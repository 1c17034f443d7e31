// The mystery box panel of the menu: opening the panel, opening one box (the box is used up at
// once, then the opening plays, one content is drawn by weight and shown in 3D and in a prompt),
// and accepting what was drawn (coins through the balance bounds, or a car unlocked).
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Inspector.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionMenu.h"
#include "menu/MainMenuManager.h"
#include "menu/MisteryBoxDraw.h"

namespace smk {

namespace {
constexpr float kDimmedButtonOpacity = 0.3f;

void Show(const Ref<GameObject>& g, bool shown) {
    if (GameObject* obj = g.Get()) obj->SetActive(shown);
}
void PlayState(const Ref<Animator>& animator, const char* state) {
    if (Animator* a = animator.Get()) a->Play(state, 0, 0.0f);
}
}  // namespace

void MainMenuManager::DimOpenMisteryBoxButton() {
    if (Image* image = OpenMisteryBoxButtonImage.Get())
        image->color = Color(1.0f, 1.0f, 1.0f, PlayerMisteryBox.Get() <= 0 ? kDimmedButtonOpacity : 1.0f);
}

void MainMenuManager::OpenMisteryBoxPanel() {
    if (PlayerMisteryBox.Get() <= 0) {
        PlayMenuSound(kSoundRefused);
        return;
    }
    PlayMenuSound(kSoundGuardedPanel);
    ShowPanel(MisteryBoxPanel.Get(), MenuCameraPositions::MisteryBox);
    UpdatePlayerCoins();
    UpdatePlayerMisteryBox();
    DimOpenMisteryBoxButton();
    // A box still opening (the panel left and opened again) keeps its prompt for later.
    if (!misteryBoxOpening()) Show(MisteryBoxPromptPanel, false);
    EnableDisableMisteryBox(true);
    if (auto* cars = GetComponent<CarSelectionMenu>()) cars->EnableDisableCarSelection(false);
    if (ParticleSystem* fx = misteryBoxEffect.Get()) fx->Play();
}

void MainMenuManager::OpenMisteryBox() {
    // One box at a time: the button and the top bar stay hidden until the content is accepted.
    if (PlayerMisteryBox.Get() <= 0 || misteryBoxOpening() || MisteryBoxSelectedContent >= 0) {
        PlayMenuSound(kSoundRefused);
        return;
    }
    PlayMenuSound(kSoundBoxOpening);
    Show(OpenMisteryBoxButton, false);
    Show(MisteryBoxTopUI, false);
    IncreasePlayerMisteryBox(-1);
    misteryBoxRoutine_ = StartRoutine(OpeningMisteryBox());
}

int MainMenuManager::GetRandomWeightedIndex(const std::vector<float>& weights) {
    return MisteryBoxDraw::WeightedIndex(weights, engine().random());
}

Routine MainMenuManager::OpeningMisteryBox() {
    std::vector<float> weights;
    weights.reserve(MisteryBoxContents.size());
    for (const MisteryBoxContent& c : MisteryBoxContents) weights.push_back(c.Probability);
    int drawn = GetRandomWeightedIndex(weights);
    // Rounding can leave the last running total just below the draw; the last entry that can
    // be drawn at all is shown then.
    if (drawn < 0) drawn = MisteryBoxDraw::LastDrawable(weights);
    if (drawn < 0) {
        // A table with nothing to draw gives the box back rather than swallow it.
        engine().log().Info("Mystery box has no content to draw; the box is given back");
        IncreasePlayerMisteryBox(1);
        Show(OpenMisteryBoxButton, true);
        Show(MisteryBoxTopUI, true);
        DimOpenMisteryBoxButton();
        co_return;
    }
    MisteryBoxSelectedContent = drawn;
    const MisteryBoxContent& content = MisteryBoxContents[static_cast<size_t>(drawn)];
    if (content.ContentModel) {
        const GameObject* point = MisteryBoxContentInstancePoint.Get();
        const Vector3 at = point ? point->transform().position() : Vector3::zero;
        const Quaternion turn = point ? point->transform().rotation() : Quaternion::identity;
        MisteryBoxContentPreview = content.ContentModel->Instantiate(engine(), at, turn);
    }
    PlayState(MisteryBoxAnimator, kOpeningMisteryBoxState);
    co_await WaitForSeconds(kMisteryBoxRevealSeconds);
    ShowMisteryBoxPrompt(MisteryBoxContents[static_cast<size_t>(drawn)]);
}

void MainMenuManager::ShowMisteryBoxPrompt(const MisteryBoxContent& content) {
    Show(MisteryBoxPromptPanel, true);
    if (Image* icon = MisteryBoxPromptPanelIcon.Get()) icon->sprite = content.Icon;
    Show(MisteryBoxPromptDescriptionPanel, !content.Description.empty());
    if (Text* text = MisteryBoxDescriptionTextPromptPanel.Get()) text->text = content.Description;
    PlayMenuSound(kSoundReveal);
}

void MainMenuManager::AcceptMisteryBoxContent() {
    const int drawn = MisteryBoxSelectedContent;
    if (drawn < 0 || drawn >= static_cast<int>(MisteryBoxContents.size()) || misteryBoxOpening()) return;
    const MisteryBoxContent& c = MisteryBoxContents[static_cast<size_t>(drawn)];
    if (c.ContentType == MisteryBoxContentType::Car) {
        if (auto* cars = GetComponent<CarSelectionMenu>()) cars->UnlockDirectlyCar(c.ContentCarName);
    } else {
        // Beyond the balance's bound the coins are not given (the wallet drops the change).
        IncreasePlayerMoney(c.ContentMoney);
        UpdatePlayerCoins();
    }
    MisteryBoxSelectedContent = -1;
    Show(MisteryBoxPromptPanel, false);
    Show(MisteryBoxTopUI, true);
    Show(OpenMisteryBoxButton, true);
    DimOpenMisteryBoxButton();
    if (GameObject* preview = MisteryBoxContentPreview.Get()) engine().Destroy(preview);
    MisteryBoxContentPreview.Reset();
    PlayState(MisteryBoxAnimator, kMisteryBoxIdleState);
    PlayMenuSound(kSoundChoice);
}

void MainMenuManager::PublishMisteryBox() {
    Inspector& in = engine().inspector();
    in.Publish("menu.boxOpening", this, [this] { return InspectValue(misteryBoxOpening()); });
    in.Publish("menu.boxContent", this, [this] { return InspectValue(static_cast<long long>(MisteryBoxSelectedContent)); });
}

}  // namespace smk
