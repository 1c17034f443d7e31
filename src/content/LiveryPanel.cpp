/*
 * Builds the car livery editor: two shaded columns of labelled sliders and a row of buttons along
 * the bottom, wired to one CarLiverySelection. LeftColumn and RightColumn describe the groups as
 * data, and Builder turns that data into widgets, storing the sliders and swatches in the editor's
 * fields through member pointers. A slider move then travels from the widget to the editor's
 * handler for that channel. Fixed words go into the Localization list as pairs of text and phrase
 * line. The editor must exist before the first widget is built, since the fields and the handlers
 * belong to it.
 */
#include "content/LiveryPanel.h"

#include <functional>
#include <string>
#include <vector>

#include "appearance/CarLiverySelection.h"
#include "content/IconArt.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionMenu.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuWidgets.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"

namespace smk {

namespace {
namespace W = MenuWidgets;
namespace Line = MenuPhrases;
using Spot = W::Spot;
using Editor = CarLiverySelection;
using Handler = void (Editor::*)(float);

constexpr float kColumnWidth = 420.0f;
constexpr float kRowHeight = 30.0f;
constexpr float kHeadingHeight = 40.0f;
constexpr float kGroupGap = 10.0f;
constexpr float kLabelWidth = 150.0f;
constexpr float kSliderHeight = 16.0f;
constexpr float kHandleWidth = 14.0f;
constexpr float kSwatchSize = 30.0f;
constexpr float kColumnTop = -170.0f;
constexpr float kColumnInset = 40.0f;
constexpr float kButtonWidth = 300.0f;
constexpr float kButtonHeight = 72.0f;
constexpr float kMaxLevel = 6.0f;   // the shininess table's last level
constexpr float kMaxFlake = 3.0f;   // Textures/Flakes0 .. Flakes3
constexpr Color kTrack{0.1f, 0.11f, 0.14f, 0.95f};
constexpr Color kColumnShade{0.03f, 0.04f, 0.06f, 0.72f};
constexpr Color kRed{0.92f, 0.22f, 0.2f, 1.0f};
constexpr Color kGreen{0.3f, 0.85f, 0.35f, 1.0f};
constexpr Color kBlue{0.25f, 0.5f, 1.0f, 1.0f};
constexpr Color kGrey{0.75f, 0.77f, 0.8f, 1.0f};

// One slider of a group: the editor field it fills (and its name), its handler, label, range, fill.
struct Row {
    // A member pointer, so a row can be described before its slider exists; BuildGroup fills the
    // field.
    Ref<Slider> Editor::*field;
    std::string name;
    Handler handler;
    // Empty means the label is worded from kFinishLines, by the row's place in its group.
    std::string label;
    // Upper end of the slider; the value reaches the handler unscaled, so a colour channel gives
    // up to 1 and the flakes up to 3.
    float max;
    Color fill;
};

struct Group {
    // A phrase line for the heading's words; its number also goes into the heading object's name.
    int title;
    Ref<Image> Editor::*swatch;  // null: the group has none
    std::string swatchName;
    std::vector<Row> rows;
};

using S = Ref<Slider> Editor::*;

// Makes the red, green and blue rows of one colour. Fields and handlers are matched by position
// alone and share a type, so a swapped pair would still compile and move the wrong channel. The
// prefix "CarRimSlider" gives CarRimSliderR, CarRimSliderG and CarRimSliderB.
std::vector<Row> Rgb(const std::string& prefix, S r, S g, S b, Handler hr, Handler hg, Handler hb) {
    return {{r, prefix + "R", hr, "R", 1.0f, kRed}, {g, prefix + "G", hg, "G", 1.0f, kGreen},
            {b, prefix + "B", hb, "B", 1.0f, kBlue}};
}

// Four groups of three rows. The finish rows have empty labels and must stay in the order of
// kFinishLines.
std::vector<Group> LeftColumn() {
    using E = Editor;
    return {
        {Line::BodyPaint, &E::BodyColorPreview, "BodyColorPreview",
         Rgb("CarBodySlider", &E::CarBodySliderR, &E::CarBodySliderG, &E::CarBodySliderB, &E::BodyColorRed,
             &E::BodyColorGreen, &E::BodyColorBlue)},
        {Line::Specular, &E::SpecularColorPreview, "SpecularColorPreview",
         Rgb("CarSpecularSlider", &E::CarSpecularSliderR, &E::CarSpecularSliderG, &E::CarSpecularSliderB,
             &E::SpecularColorRed, &E::SpecularColorGreen, &E::SpecularColorBlue)},
        {Line::Reflection, &E::ReflectionColorPreview, "ReflectionColorPreview",
         Rgb("CarReflectionSlider", &E::CarReflectionSliderR, &E::CarReflectionSliderG, &E::CarReflectionSliderB,
             &E::BodyReflectionRed, &E::BodyReflectionGreen, &E::BodyReflectionBlue)},
        {Line::Finish, nullptr, "",
         {{&E::CarOpaqueSlider, "CarOpaqueSlider", &E::BodyOpaque, "", kMaxLevel, kGrey},
          {&E::CarMetallicGlossyReflectionSlider, "CarMetallicGlossyReflectionSlider", &E::BodyGlossyMetallicReflection,
           "", 1.0f, kGrey},
          {&E::CarFlakesSlider, "CarFlakesSlider", &E::BodyFlake, "", kMaxFlake, kGrey}}},
    };
}

std::vector<Group> RightColumn() {
    using E = Editor;
    // Glass has a fourth channel, so its rows are made first and alpha is added after blue.
    std::vector<Row> glass = Rgb("glassColorSlider", &E::glassColorSliderR, &E::glassColorSliderG,
                                 &E::glassColorSliderB, &E::GlassColorRed, &E::GlassColorGreen, &E::GlassColorBlue);
    glass.push_back({&E::glassColorSliderA, "glassColorSliderA", &E::GlassColorAlpha, "A", 1.0f, kGrey});
    return {
        {Line::Rims, &E::rimColorPreview, "rimColorPreview",
         Rgb("CarRimSlider", &E::CarRimSliderR, &E::CarRimSliderG, &E::CarRimSliderB, &E::RimColorRed,
             &E::RimColorGreen, &E::RimColorBlue)},
        {Line::Glass, &E::glassColorPreview, "glassColorPreview", glass},
        {Line::TyreSmoke, &E::smokeColorPreview, "smokeColorPreview",
         Rgb("CarSmokeSlider", &E::CarSmokeSliderR, &E::CarSmokeSliderG, &E::CarSmokeSliderB, &E::smokeColorRed,
             &E::smokeColorGreen, &E::smokeColorBlue)},
        {Line::BoostFlame, &E::nosColorPreview, "nosColorPreview",
         Rgb("CarNosSlider", &E::CarNosSliderR, &E::CarNosSliderG, &E::CarNosSliderB, &E::NosColorRed,
             &E::NosColorGreen, &E::NosColorBlue)},
        {Line::Neon, &E::neonColorPreview, "neonColorPreview",
         Rgb("CarNeonSlider", &E::CarNeonSliderR, &E::CarNeonSliderG, &E::CarNeonSliderB, &E::NeonColorRed,
             &E::NeonColorGreen, &E::NeonColorBlue)},
    };
}

// The finish's sliders are labelled in words, the colour channels by their letter.
constexpr int kFinishLines[] = {Line::Coat, Line::Metallic, Line::Flakes};

// Holds what the build steps share. It is gone once BuildLiveryPanel returns, so the handlers made
// here capture their own Ref to the editor or the menu and never the builder.
struct Builder {
    const LiveryPanelParts& p;
    Editor* editor;

    // Pairs a text with a phrase line in the Localization list. The text itself is not set here:
    // the labels passed in are built empty and rely on that entry for their words.
    Text* Say(Text* t, int line) {
        p.words->words.push_back({t, line});
        return t;
    }

    Slider* MakeSlider(GameObject* parent, const Spot& spot, const Row& row) {
        GameObject* node = W::Node(p.e, parent, row.name, spot);
        node->AddComponent<Image>()->color = kTrack;
        Image* fill = W::Box(p.e, node, row.name + "Fill", {}, row.fill);
        // Fill and handle ignore the pointer, so a press on either falls to the track, which
        // carries the Slider.
        fill->raycastTarget = false;
        RectTransform::Of(fill->gameObject()).Stretch();
        Image* handle = W::Box(p.e, node, row.name + "Handle", {{}, {}, {kHandleWidth, kSliderHeight + 12.0f}},
                               Color::white);
        handle->raycastTarget = false;
        auto* s = node->AddComponent<Slider>();
        s->fillRect = &RectTransform::Of(fill->gameObject());
        s->handleRect = &RectTransform::Of(handle->gameObject());
        s->SetMaxValue(row.max);
        // Subscribed after the maximum is set, so setting the range cannot reach the handler. The
        // Ref is looked up at each change, and the change is dropped if the editor is gone.
        s->onValueChanged.Subscribe([ed = Ref<Editor>(editor), fn = row.handler](float v) {
            if (Editor* x = ed.Get()) (x->*fn)(v);
        });
        return s;
    }

    // A group's heading with its swatch, then its rows; returns the height it took.
    float BuildGroup(GameObject* column, const Group& g, float top) {
        const TextAnchor left = TextAnchor::MiddleLeft;
        const std::string id = std::to_string(g.title);
        Say(W::Label(p.e, column, "LiveryHeading" + id, {}, {W::kTopLeft, {16, top}, {300, kHeadingHeight}},
                     W::kSmallSize, left),
            g.title);
        // Assigns to whichever editor field the group names. The 30-high swatch starts 5 below the
        // top of the 40-high heading, which leaves 5 beneath it.
        if (g.swatch)
            editor->*g.swatch =
                W::Box(p.e, column, g.swatchName, {W::kTopRight, {-16, top - 5}, {kSwatchSize * 2, kSwatchSize}},
                       Color::white);
        float y = top - kHeadingHeight;
        // 420 - 150 - 48 = 222: the column less the label, with 24 to spare at either side.
        const float sliderWidth = kColumnWidth - kLabelWidth - 48.0f;
        for (size_t i = 0; i < g.rows.size(); ++i) {
            const Row& row = g.rows[i];
            Text* label = W::Label(p.e, column, row.name + "Label", row.label,
                                   {W::kTopLeft, {24, y}, {kLabelWidth, kRowHeight}}, W::kSmallSize, left);
            // Indexed by row, so a group with empty labels can have three rows at most.
            if (row.label.empty()) Say(label, kFinishLines[i]);
            // The 16-high slider starts (30 - 16) / 2 = 7 below the row's top, which centres it
            // beside the label.
            const Spot at{W::kTopLeft, {24 + kLabelWidth, y - (kRowHeight - kSliderHeight) / 2}, {sliderWidth, kSliderHeight}};
            editor->*row.field = MakeSlider(column, at, row);
            y -= kRowHeight;
        }
        // y runs downwards, so top - y is positive: three rows take 40 + 90 + 10 = 140.
        return top - y + kGroupGap;
    }

    // Adds up the heights first, because the shade is sized before the groups are placed on it.
    // The sum must use the same terms as BuildGroup's result, or the rows and the shade would no
    // longer match. The left column comes to 16 + 4 * 140 = 576 and the right one, with four glass
    // rows, to 16 + 4 * 140 + 170 = 746.
    void BuildColumn(GameObject* panel, const char* name, const Vector2& anchor, float x,
                     const std::vector<Group>& groups) {
        float height = 16.0f;
        for (const Group& g : groups)
            height += kHeadingHeight + kRowHeight * static_cast<float>(g.rows.size()) + kGroupGap;
        Image* shade = W::Box(p.e, panel, name, {anchor, {x, kColumnTop}, {kColumnWidth, height}}, kColumnShade);
        float top = -8.0f;
        for (const Group& g : groups) top -= BuildGroup(&shade->gameObject(), g, top);
    }

    Button* LocalButton(GameObject* parent, const std::string& name, int line, const Spot& spot,
                        std::function<void()> onClick) {
        Button* b = W::MakeButton(p.e, parent, name, {}, spot, std::move(onClick));
        Say(W::LabelOf(*b), line);
        return b;
    }

    // Wraps an editor method without arguments as a click handler; a click after the editor is
    // gone does nothing.
    std::function<void()> Call(void (Editor::*fn)()) {
        return [ed = Ref<Editor>(editor), fn] {
            if (Editor* x = ed.Get()) (x->*fn)();
        };
    }

    // Save, undo and random paint run inwards from the right edge, 300 + 20 = 320 apart, at -40,
    // -360 and -680.
    void BuildActions(GameObject* panel) {
        const float y = 40.0f, step = kButtonWidth + 20.0f;
        LocalButton(panel, "SaveCarColorsButton", Line::SaveLivery, {W::kBottomRight, {-40, y}, {kButtonWidth, kButtonHeight}},
                    Call(&Editor::SaveCarColors));
        Button* undo = LocalButton(panel, "UndoRandomColorButton", Line::Undo,
                                   {W::kBottomRight, {-40 - step, y}, {kButtonWidth, kButtonHeight}},
                                   Call(&Editor::UndoRandomColor));
        // The editor keeps both of the undo button's images; only the arrow is given a sprite
        // here.
        editor->UndoRandomColorImage = W::Box(p.e, &undo->gameObject(), "UndoRandomColorImage",
                                              {{0.0f, 0.5f}, {14, 0}, {44, 44}}, Color::white);
        editor->UndoRandomColorArrowImage = W::Box(p.e, &undo->gameObject(), "UndoRandomColorArrowImage",
                                                   {{1.0f, 0.5f}, {-14, 0}, {44, 44}}, Color::white);
        editor->UndoRandomColorArrowImage->sprite =
            icon_art::Badge("UndoArrow", icon_art::Glyph::Drift, W::kButtonTint);
        // Both images lie on the button and would otherwise take the pointer from it.
        editor->UndoRandomColorImage->raycastTarget = false;
        editor->UndoRandomColorArrowImage->raycastTarget = false;
        LocalButton(panel, "RandomColorButton", Line::RandomPaint,
                    {W::kBottomRight, {-40 - 2 * step, y}, {kButtonWidth, kButtonHeight}},
                    Call(&Editor::SetBodyRandomColor));
        LocalButton(panel, "CarCustomizationPanelBackButton", Line::Back, {W::kBottomLeft, {40, y}, {kButtonWidth, kButtonHeight}},
                    [m = Ref<MainMenuManager>(p.menu)] {
                        if (MainMenuManager* x = m.Get()) x->OpenMainPanel();
                    });
    }
};

}  // namespace

// The editor goes on the menu manager's object and not on the panel, so it does not depend on the
// panel being active.
GameObject* BuildLiveryPanel(const LiveryPanelParts& parts, GameObject* canvas) {
    Engine& e = parts.e;
    auto* editor = parts.menu->gameObject().AddComponent<CarLiverySelection>();
    editor->CarSelectionManager = parts.shop;
    Builder b{parts, editor};
    GameObject* panel = W::Panel(e, canvas, "CarCustomizationPanel");
    b.Say(W::Label(e, panel, "CarCustomizationPanelTitle", {}, {W::kTop, {0, -60}, {1200, 90}}, W::kTitleSize),
          Line::Customize);
    editor->PlayerCoinText = W::Label(e, panel, "PlayerCoinText", {}, {W::kTopRight, {-40, -40}, {520, 70}},
                                      W::kTitleSize, TextAnchor::MiddleRight);
    b.BuildColumn(panel, "LiveryPaintColumn", W::kTopLeft, kColumnInset, LeftColumn());
    b.BuildColumn(panel, "LiveryPartsColumn", W::kTopRight, -kColumnInset, RightColumn());
    b.BuildActions(panel);
    return panel;
}

}  // namespace smk
