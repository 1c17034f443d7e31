/*
 * Assembles the driving HUD under the canvas it is given: a full-size root holds the dashboard,
 * touch controls and mini-map, which other builders fill, and the grip switch made here. The
 * dashboard has to exist first, because the switch is parented to it. The multiplier sign is a
 * separate step, since it attaches to an object found by name.
 */
#include "content/HudBuilder.h"

#include "content/HudArt.h"
#include "content/HudControls.h"
#include "content/HudLayout.h"
#include "content/HudMiniMap.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/GripSwitchLabel.h"

namespace smk {

namespace {
// The grip switch sits on the dashboard: the badge of the handling in use and its name.
void GripSwitch(Engine& e, GameplaySceneManager& m, GameObject* dashboard) {
    GameObject* sw = hud_layout::Node(e, "GripSwitch", dashboard);
    RectTransform::Of(*sw).Place({0.5f, 1}, {0.5f, 0}, {0, 8}, {200, 58});
    auto* face = sw->AddComponent<Image>();
    face->sprite = HudArt::Panel("GripSwitchFace", 200, 58, 22, Color(0.08f, 0.09f, 0.12f, 0.82f),
                                 Color(0.6f, 0.65f, 0.75f, 1), 2);
    // The scene manager may have no grip icon; the switch is then built without a badge, still
    // with its caption and button.
    GameObject* badge = m.gripIcon ? &m.gripIcon->gameObject() : nullptr;
    if (badge) {
        badge->SetParent(sw, false);
        RectTransform::Of(*badge).Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {42, 42});
        // A tap on the badge has to reach the button on the switch behind it.
        m.gripIcon->raycastTarget = false;
    }
    auto* label = hud_layout::Label(e, "GripSwitchText", sw, 30, TextAnchor::MiddleCenter);
    RectTransform::Of(label->gameObject()).Stretch({52, 0}, {-8, 0});
    label->text = GripSwitchLabel::Caption(m.carGripIndex);
    sw->AddComponent<GripSwitchLabel>()->label = label;
    // The click handler keeps this pointer, so the scene manager has to outlive the button.
    GameplaySceneManager* manager = &m;
    sw->AddComponent<Button>()->onClick.Subscribe([manager] { manager->SwitchGrip(); });
}

}  // namespace

// The multiplier of the stunt chain reads "×N": the sign stands before the number.
void AddMultiplierSign(Engine& e) {
    GameObject* box = e.FindIncludingInactive("StuntPointMultiplayer");
    // Called before that object exists, this adds nothing and reports nothing.
    if (!box) return;
    auto* sign = hud_layout::Label(e, "MultiplierSign", box, 40, TextAnchor::MiddleRight);
    RectTransform::Of(sign->gameObject()).Place({0, 0.5f}, {1, 0.5f}, {40, 0}, {60, 60});
    sign->text = "\xC3\x97";  // ×
    sign->color = Color(1.0f, 0.78f, 0.2f, 1);
}

void BuildDrivingHud(Engine& e, GameplaySceneManager& m, GameObject* canvas, const MapData& map) {
    GameObject* hud = hud_layout::Node(e, "DrivingHud", canvas);
    RectTransform::Of(*hud).Stretch();
    GameObject* dashboard = BuildDashboard(e, hud);
    BuildTouchControls(e, hud);
    BuildMiniMap(e, m, hud, map);
    GripSwitch(e, m, dashboard);
}

}  // namespace smk
