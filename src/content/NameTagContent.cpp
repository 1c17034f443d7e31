/*
 * Builds a car's name tag as two sibling panels of world labels and hands each label to the
 * PlayerNickname component through its fields. Build adds the component first, has Pictures fill
 * its icon lists, then lays out the near and far panels. Every label takes the tag itself as its
 * group and carries an order, so background, icons and text stack as 0, 1 and 2.
 */
#include "content/NameTagContent.h"

#include "content/HudArt.h"
#include "content/UiArt.h"
#include "engine/core/Engine.h"
#include "hud/WorldLabel.h"
#include "multiplayer/PlayerNickname.h"

namespace smk::NameTagContent {

namespace {
constexpr int kPanelPixels = 128;
// The icons are placed to fit this width: half of it is 2.2, the badge reaches 1.58 + 0.425 =
// 2.005 to the left and the platform icon 1.82 + 0.18 = 2.0 to the right.
constexpr Vector2 kBackSize{4.4f, 1.3f};
constexpr Vector2 kBadgeSize{0.85f, 0.85f};
constexpr Vector2 kPlatformSize{0.36f, 0.56f};
constexpr float kNameHeight = 0.46f;
constexpr float kLevelHeight = 0.32f;
constexpr float kFarNameHeight = 0.7f;
constexpr float kDistanceHeight = 0.55f;
constexpr Color kLevelWhite{1.f, 1.f, 1.f, 0.85f};

WorldLabel* Label(Engine& e, GameObject* panel, GameObject* tag, const char* name, const Vector3& at, int order) {
    GameObject* g = e.CreateObject(name, panel);
    g->transform().SetLocalPosition(at);
    auto* l = g->AddComponent<WorldLabel>();
    l->group = tag;
    l->order = order;
    return l;
}

WorldLabel* Line(Engine& e, GameObject* panel, GameObject* tag, const char* name, const Vector3& at, float height) {
    WorldLabel* l = Label(e, panel, tag, name, at, 2);
    l->size = {height, height};
    return l;
}

// Backgrounds and badges by badge value: plain, silver, and the top one in gold.
void Pictures(PlayerNickname& nick) {
    const Color edges[] = {{0.55f, 0.57f, 0.62f, 1.f}, {0.78f, 0.82f, 0.9f, 1.f}, {1.f, 0.8f, 0.2f, 1.f}};
    const Color discs[] = {{0.62f, 0.42f, 0.25f, 1.f}, {0.75f, 0.78f, 0.82f, 1.f}, {1.f, 0.82f, 0.1f, 1.f}};
    // The index is the badge value and picks the same place in both lists, so each pass must push
    // exactly one background and one badge. The background's 448 by 128 pixels are close to the
    // proportions of kBackSize.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        nick.backgroundLegendaryety.push_back(HudArt::Panel("NameTagBack" + n, kPanelPixels * 7 / 2, kPanelPixels, 40.f,
                                                            Color(0.06f, 0.07f, 0.1f, 0.82f), edges[i], 5.f));
        nick.badgeIcons.push_back(UiArt::Disc("NameTagBadge" + n, discs[i], Color(1.f, 1.f, 1.f, 0.9f)));
    }
    nick.platformIcons.push_back(HudArt::Panel("NameTagPhone", 40, 64, 9.f, Color(0.9f, 0.9f, 0.95f, 1.f),
                                               Color(0.3f, 0.3f, 0.35f, 1.f), 5.f));
}
}  // namespace

void Build(Engine& e, GameObject* tag) {
    auto* nick = tag->AddComponent<PlayerNickname>();
    GameObject* main = e.CreateObject("MainPanel", tag);
    GameObject* far = e.CreateObject("DistancePanel", tag);
    nick->MainPanel = main;
    nick->DistancePanel = far;
    Pictures(*nick);
    nick->backgroundImage = Label(e, main, tag, "backgroundImage", {0, 0, 0}, 0);
    nick->backgroundImage->size = kBackSize;
    nick->badgeImage = Label(e, main, tag, "badgeImage", {-1.58f, 0, 0}, 1);
    nick->badgeImage->size = kBadgeSize;
    nick->platformImage = Label(e, main, tag, "platformImage", {1.82f, 0, 0}, 1);
    nick->platformImage->size = kPlatformSize;
    nick->nicknameText = Line(e, main, tag, "nicknameText", {0.1f, 0.2f, 0}, kNameHeight);
    nick->levelText = Line(e, main, tag, "levelText", {0.1f, -0.3f, 0}, kLevelHeight);
    nick->levelText->color = kLevelWhite;
    nick->nicknameFarText = Line(e, far, tag, "nicknameFarText", {0, 0.36f, 0}, kFarNameHeight);
    nick->distanceText = Line(e, far, tag, "distanceText", {0, -0.32f, 0}, kDistanceHeight);
    // Both views go inactive only once the component holds all its labels.
    main->SetActive(false);
    far->SetActive(false);
}

}  // namespace smk::NameTagContent
