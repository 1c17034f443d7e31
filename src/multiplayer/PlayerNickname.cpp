/*
 * Drives a name tag from two flags that must both be set before LateUpdate does anything.
 * nickEnabled says that player data has arrived, and allowUpdate is cleared while a screenshot is
 * taken. Start hides both panels and subscribes to the screenshot events, and SetupPlayerNickname
 * fills the labels and raises both flags. From then on LateUpdate alone switches a panel on, each
 * frame choosing one of the two by distance.
 */
#include "multiplayer/PlayerNickname.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/render/Camera.h"
#include "hud/WorldLabel.h"
#include "multiplayer/NameTagRules.h"

namespace smk {

namespace {
constexpr int kDefaultLayer = 0;

// A peer's index into one of the tag's picture lists; an index past the list shows nothing.
std::shared_ptr<Texture> Pick(const std::vector<std::shared_ptr<Texture>>& list, int index) {
    // The index comes from another machine, so both ends are checked; the cast is reached only
    // once the index is known not to be negative.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

void SetPanelLayer(GameObject* panel) {
    if (!panel) return;
    panel->SetLayer(kDefaultLayer);
    // Reaches the panel's direct children only; anything nested deeper keeps its layer.
    for (int i = 0; i < panel->childCount(); ++i) panel->GetChild(i)->SetLayer(kDefaultLayer);
}
}  // namespace

void PlayerNickname::Start() {
    SetLayer();
    HidePanels();
    if (GameplaySceneManager* m = GameplaySceneManager::Instance) {
        // Remembers which manager was subscribed to, so OnDisable unsubscribes from that one and
        // not from whatever Instance holds by then.
        subscribedTo_ = m;
        startedSub_ = m->OnScreenShotStarted.Subscribe([this] { HidePlayerNick(); });
        finishedSub_ = m->OnScreenShotFinished.Subscribe([this] { EnablePlayerNick(); });
    }
}

void PlayerNickname::OnDisable() {
    if (GameplaySceneManager* m = subscribedTo_.Get()) {
        m->OnScreenShotStarted.Unsubscribe(startedSub_);
        m->OnScreenShotFinished.Unsubscribe(finishedSub_);
    }
    subscribedTo_ = nullptr;
}

void PlayerNickname::SetLayer() {
    gameObject().SetLayer(kDefaultLayer);
    SetPanelLayer(MainPanel.Get());
    SetPanelLayer(DistancePanel.Get());
}

void PlayerNickname::HidePanels() {
    if (GameObject* p = MainPanel.Get()) p->SetActive(false);
    if (GameObject* p = DistancePanel.Get()) p->SetActive(false);
}

void PlayerNickname::SetupPlayerNickname(const std::string& playerName, int badgeIndex, int /*backgroundIndex*/,
                                         int playerLevel, int platform) {
    // The background follows the badge; the background index travels with the data unused.
    for (WorldLabel* t : {nicknameText.Get(), nicknameFarText.Get()})
        if (t) t->text = playerName;
    if (WorldLabel* b = badgeImage.Get()) b->sprite = Pick(badgeIcons, badgeIndex);
    // Indexed by the badge, like the icon above, so the two lists have to be in the same order.
    if (WorldLabel* b = backgroundImage.Get()) b->sprite = Pick(backgroundLegendaryety, badgeIndex);
    if (WorldLabel* l = levelText.Get()) l->text = FormatN0(static_cast<long long>(playerLevel));
    if (WorldLabel* p = platformImage.Get()) p->sprite = Pick(platformIcons, platform);
    const Color tint = NameTagRules::TintFor(badgeIndex);
    // The far name and the distance text are not in this list and keep their own colour.
    for (WorldLabel* l : {nicknameText.Get(), levelText.Get(), platformImage.Get(), badgeImage.Get()})
        if (l) l->color = tint;
    nickEnabled = true;
    allowUpdate = true;
}

void PlayerNickname::HidePlayerNick() {
    allowUpdate = false;
    HidePanels();
}

void PlayerNickname::EnablePlayerNick() {
    // Leaves both panels off and lets the next LateUpdate pick the right one. A tag that has no
    // data yet stays hidden, because nickEnabled is still false.
    HidePanels();
    allowUpdate = true;
}

void PlayerNickname::LateUpdate() {
    if (!allowUpdate || !nickEnabled) return;
    const Camera* cam = Camera::Main(engine());
    if (!cam) return;
    Transform& t = transform();
    // Copies the camera's rotation instead of aiming at its position, so the tag lies parallel to
    // the screen even at its edges.
    t.SetRotation(cam->transform().rotation());
    distanceFromCamera = Vector3::Distance(cam->transform().position(), t.position());
    const float s = NameTagRules::ScaleAt(distanceFromCamera);
    t.SetLocalScale({s, s, s});
    // At exactly 30 m the far view shows, since the near test is a strict less-than.
    const bool near = NameTagRules::ShowsNearView(distanceFromCamera);
    if (GameObject* p = MainPanel.Get()) p->SetActive(near);
    if (GameObject* p = DistancePanel.Get()) p->SetActive(!near);
    if (WorldLabel* d = distanceText.Get()) d->text = NameTagRules::DistanceText(distanceFromCamera);
}

}  // namespace smk
