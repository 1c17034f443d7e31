/*
 * Builds the lower part of the driving HUD as trees of images and labels, and hands the parts that
 * change to the components that drive them. The dashboard's root carries DashboardInputs and
 * DashboardReadout; the dials and the nitro bar store their needles, texts and fill in those two
 * as they are made. TouchControls gets the buttons and the steering wheel in the same way. Objects
 * made later lie over earlier siblings, so faces come before numbers and numbers before needles.
 * Three alternative controls start hidden, which leaves the arrow steering showing.
 */
#include "content/HudControls.h"

#include <string>

#include "content/HudArt.h"
#include "content/HudLayout.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/DashboardInputs.h"
#include "hud/DashboardReadout.h"
#include "hud/JoystickControl.h"
#include "hud/RevRedZone.h"
#include "hud/SteeringWheelControl.h"
#include "hud/TouchControlButton.h"
#include "hud/TouchControls.h"

namespace smk {

using namespace hud_layout;

namespace {
constexpr float kDial = 250.0f;
constexpr float kDialGap = 190.0f;  // from the dashboard's centre to each dial's
constexpr int kDialPixels = 256;
// Taken from DashboardInputs' own ratio, so that the printed scale follows a change made there.
constexpr float kRpmStep = 1000.0f / DashboardInputs::kRpmPerDegree;  // degrees per 1000 rpm
constexpr float kSpeedStep = 20.0f;                                   // degrees per 20 km/h
constexpr Color kControlIdle{1.0f, 1.0f, 1.0f, 0.78f};
constexpr Color kControlPressed{1.0f, 0.55f, 0.15f, 0.95f};
constexpr Color kAccent{1.0f, 0.42f, 0.1f, 1.0f};

// Numbers round a dial: `count` + 1 of them, `step` degrees apart from the zero mark.
void DialNumbers(Engine& e, GameObject* dial, float stepDeg, int count, int every, int valueStep) {
    // `every` thins the numbers without moving them: 13 steps taken two at a time give i = 0, 2
    // ... 12, so the last mark has no number.
    for (int i = 0; i <= count; i += every) {
        // Angles run clockwise from straight up, because x takes the sine and y the cosine. Zero
        // sits at -135 degrees, the lower left: with r = 75 that is about (-53, -53). On the speed
        // dial i = 12 lands at -135 + 240 = 105 degrees and reads 240.
        const float rad = (-135.0f + stepDeg * static_cast<float>(i)) * Mathf::Deg2Rad;
        auto* t = Label(e, "Mark" + std::to_string(i), dial, 22, TextAnchor::MiddleCenter);
        const float r = kDial * 0.3f;
        RectTransform::Of(t->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {std::sin(rad) * r, std::cos(rad) * r}, {60, 30});
        t->text = std::to_string(i * valueStep);
        t->color = Color(0.85f, 0.88f, 0.95f, 1);
    }
}

GameObject* Dial(Engine& e, const char* name, GameObject* parent, float x, std::shared_ptr<Texture> face) {
    GameObject* dial = Node(e, name, parent);
    RectTransform::Of(*dial).Place({0.5f, 0}, {0.5f, 0}, {x, 0}, {kDial, kDial});
    auto* img = dial->AddComponent<Image>();
    img->sprite = std::move(face);
    img->raycastTarget = false;
    return dial;
}

// The needle's picture covers the whole dial, which puts its centre on the dial's centre; a
// smaller rect would need a placement of its own.
Image* NeedleOn(Engine& e, GameObject* dial, const char* name, std::shared_ptr<Texture> needle) {
    Image* n = Picture(e, name, dial, std::move(needle));
    RectTransform::Of(n->gameObject()).Stretch();
    return n;
}

void RevDial(Engine& e, GameObject* dash, DashboardInputs& d, DashboardReadout& r, std::shared_ptr<Texture> needle) {
    GameObject* dial = Dial(e, "RevDial", dash, -kDialGap, HudArt::DialFace("RevDialFace", kDialPixels, kRpmStep, 10));
    // The red band is made before the numbers and the needle so that they stay readable over it.
    Image* band = Picture(e, "RevRedBand", dial, HudArt::Ring("RevRedBandRing", kDialPixels, 0.8f, 0.9f),
                          Color(0.95f, 0.1f, 0.08f, 0.9f));
    RectTransform::Of(band->gameObject()).Stretch();
    dial->AddComponent<RevRedZone>()->band = band;
    // Ten steps numbered 0 to 10, to be read with the x1000 caption: 7 stands for 7000 rpm.
    DialNumbers(e, dial, kRpmStep, 10, 1, 1);
    auto* unit = Label(e, "RevUnit", dial, 18, TextAnchor::MiddleCenter);
    RectTransform::Of(unit->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {140, 24});
    unit->text = "x1000 RPM";
    unit->color = Color(0.7f, 0.74f, 0.82f, 1);
    auto* gear = Label(e, "GearText", dial, 64, TextAnchor::MiddleCenter);
    RectTransform::Of(gear->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -62}, {90, 80});
    gear->color = kAccent;
    r.gearText = gear;
    // This moves only the function's own share of the texture; the caller's pointer stays valid
    // for the speed dial.
    Image* n = NeedleOn(e, dial, "RPMNeedle", std::move(needle));
    d.RPMNeedle = &n->gameObject();
    d.rpmNeedleImage = n;
}

void SpeedDial(Engine& e, GameObject* dash, DashboardInputs& d, DashboardReadout& r, std::shared_ptr<Texture> needle) {
    GameObject* dial = Dial(e, "SpeedDial", dash, kDialGap, HudArt::DialFace("SpeedDialFace", kDialPixels, kSpeedStep, 13));
    DialNumbers(e, dial, kSpeedStep, 13, 2, 20);
    auto* speed = Label(e, "SpeedText", dial, 58, TextAnchor::MiddleCenter);
    RectTransform::Of(speed->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -52}, {150, 66});
    r.speedText = speed;
    auto* unit = Label(e, "SpeedUnit", dial, 20, TextAnchor::MiddleCenter);
    RectTransform::Of(unit->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -94}, {120, 24});
    unit->color = Color(0.7f, 0.74f, 0.82f, 1);
    r.unitText = unit;
    Image* n = NeedleOn(e, dial, "KMHNeedle", std::move(needle));
    d.KMHNeedle = &n->gameObject();
}

// The bar stands in the gap between the dials: each dial reaches to 190 - 125 = 65 units from the
// centre, and the gauge's half width is 27.
void NitroBar(Engine& e, GameObject* dash, DashboardInputs& d) {
    GameObject* gauge = Node(e, "NOSGauge", dash);
    RectTransform::Of(*gauge).Place({0.5f, 0}, {0.5f, 0}, {0, 12}, {54, 200});
    auto* back = gauge->AddComponent<Image>();
    back->sprite = HudArt::Panel("NitroBarBack", 54, 200, 14, Color(0.05f, 0.06f, 0.08f, 0.85f), Color(0.7f, 0.75f, 0.85f, 1), 2);
    back->raycastTarget = false;
    Image* fill = Picture(e, "NosFuelFill", gauge, HudArt::Panel("NitroBarFill", 38, 150, 8, Color::white, Color::white, 0));
    RectTransform::Of(fill->gameObject()).Place({0.5f, 0}, {0.5f, 0}, {0, 10}, {38, 150});
    // A filled image shows only a share of its picture, here growing from the bottom edge, so the
    // bar can drain without being resized.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Vertical;
    fill->fillOrigin = FillOrigin::Bottom;
    d.NosFuelFill = fill;
    auto* label = Label(e, "NitroLabel", gauge, 20, TextAnchor::MiddleCenter);
    RectTransform::Of(label->gameObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -6}, {54, 24});
    label->text = "N2O";
    d.NOSGauge = gauge;
}
}  // namespace

GameObject* BuildDashboard(Engine& e, GameObject* hud) {
    GameObject* dash = Node(e, "Dashboard", hud);
    // Exactly wide enough for both dials: 2 * 190 + 250 = 630, so their outer edges are the
    // dashboard's edges.
    RectTransform::Of(*dash).Place({0.5f, 0}, {0.5f, 0}, {0, kBottomInset}, {2 * kDialGap + kDial, kDial});
    auto* d = dash->AddComponent<DashboardInputs>();
    auto* r = dash->AddComponent<DashboardReadout>();
    r->dashboard = d;
    auto needle = HudArt::Needle("DialNeedle", kDialPixels);
    RevDial(e, dash, *d, *r, needle);
    SpeedDial(e, dash, *d, *r, needle);
    NitroBar(e, dash, *d);
    return dash;
}

namespace {
// Makes one pressable control. The anchor doubles as the pivot, so `pos` runs from a screen corner
// to the same corner of the control and is negative in x on the right-hand side. A null caption
// leaves the face bare for an arrow or a pedal picture.
TouchControlButton* Control(Engine& e, const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                            std::shared_ptr<Texture> face, const char* caption) {
    GameObject* g = Node(e, name, parent);
    RectTransform::Of(*g).Place(anchor, anchor, pos, size);
    auto* img = g->AddComponent<Image>();
    img->sprite = std::move(face);
    img->color = kControlIdle;
    auto* b = g->AddComponent<TouchControlButton>();
    b->inputImage = img;
    b->startColor = kControlIdle;
    b->pressedColor = kControlPressed;
    if (caption) {
        // Label and Picture turn raycasts off, so a touch on a caption or an arrow falls through
        // to the control's own image.
        auto* t = Label(e, std::string(name) + "Text", g, 26, TextAnchor::MiddleCenter);
        RectTransform::Of(t->gameObject()).Stretch();
        t->text = caption;
        t->color = Color(0.08f, 0.09f, 0.12f, 1);
    }
    return b;
}

// One texture serves both steering buttons: only the object is turned, +90 degrees for left and
// -90 for right.
void ArrowOn(Engine& e, GameObject* button, float turn, std::shared_ptr<Texture> arrow) {
    Image* a = Picture(e, "Arrow", button, std::move(arrow), Color(0.08f, 0.09f, 0.12f, 0.95f));
    RectTransform::Of(a->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    a->transform().SetLocalEulerAngles({0, 0, turn});
}
}  // namespace

void BuildTouchControls(Engine& e, GameObject* hud) {
    GameObject* root = Node(e, "TouchControls", hud);
    RectTransform::Of(*root).Stretch();
    auto* tc = root->AddComponent<TouchControls>();
    auto round = HudArt::Panel("ControlRound", 128, 128, 64, Color(0.9f, 0.92f, 0.95f, 0.9f), Color::white, 3);
    auto square = HudArt::Panel("ControlSquare", 128, 128, 30, Color(0.9f, 0.92f, 0.95f, 0.9f), Color::white, 3);
    auto arrow = HudArt::Arrow("ControlArrow", 96);
    const Vector2 leftCorner{0, 0}, rightCorner{1, 0};
    tc->leftButton = Control(e, "LeftButton", root, leftCorner, {kSideInset, kBottomInset + 16}, {190, 190}, square, nullptr);
    ArrowOn(e, &tc->leftButton->gameObject(), 90.0f, arrow);
    tc->rightButton = Control(e, "RightButton", root, leftCorner, {kSideInset + 214, kBottomInset + 16}, {190, 190}, square, nullptr);
    ArrowOn(e, &tc->rightButton->gameObject(), -90.0f, arrow);
    tc->gasButton = Control(e, "GasButton", root, rightCorner, {-kSideInset, kBottomInset}, {150, 270},
                            HudArt::Pedal("GasPedal", 96, 172), nullptr);
    // The gas pedal takes 150 units from the inset, so 172 leaves 22 between the two pedals.
    tc->brakeButton = Control(e, "BrakeButton", root, rightCorner, {-kSideInset - 172, kBottomInset}, {160, 200},
                              HudArt::Pedal("BrakePedal", 102, 128), nullptr);
    tc->NOSButton = Control(e, "NOSButton", root, rightCorner, {-kSideInset - 6, kBottomInset + 300}, {138, 138}, round, "N2O");
    tc->NOSButtonSteeringWheel = Control(e, "NOSButtonSteeringWheel", root, rightCorner, {-kSideInset - 6, kBottomInset + 300},
                                         {138, 138}, round, "N2O");
    tc->handbrakeButton = Control(e, "HandbrakeButton", root, rightCorner, {-kSideInset - 184, kBottomInset + 228},
                                  {136, 110}, square, "HAND\nBRAKE");
    GameObject* wheel = Node(e, "SteeringWheel", root);
    RectTransform::Of(*wheel).Place(leftCorner, leftCorner, {kSideInset + 24, kBottomInset}, {330, 330});
    auto* wheelImg = wheel->AddComponent<Image>();
    wheelImg->sprite = HudArt::Wheel("SteeringWheelArt", 256);
    wheelImg->color = kControlIdle;
    tc->steeringWheel = wheel->AddComponent<SteeringWheelControl>();
    GameObject* pad = Node(e, "Joystick", root);
    RectTransform::Of(*pad).Place(leftCorner, leftCorner, {kSideInset + 40, kBottomInset + 10}, {280, 280});
    auto* padImg = pad->AddComponent<Image>();
    padImg->sprite = HudArt::Ring("JoystickRing", 256, 0.86f, 0.98f);
    padImg->color = kControlIdle;
    auto* js = pad->AddComponent<JoystickControl>();
    Image* knob = Picture(e, "JoystickKnob", pad, round, kControlIdle);
    RectTransform::Of(knob->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    js->knob = &RectTransform::Of(knob->gameObject());
    // The wheel and the joystick occupy the arrow buttons' corner and the second nitro button lies
    // exactly on the first, so these three start inactive. Left active, they would overlap the
    // arrow layout and compete for the same touches.
    for (GameObject* g : {wheel, pad, &tc->NOSButtonSteeringWheel->gameObject()}) g->SetActive(false);
}

}  // namespace smk
