// The menu's livery editor on the authored menu scene and the real catalogue: the car on the stand
// shows its saved livery (its stock one when nothing is saved), every slider paints it live, the
// neon takes over from the blob shadow, random paint stays within its bounds and undoes once, a
// car change drops the undo, and a save writes the car's 28 keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "menu_session.h"

#include "appearance/CarLiveryKeys.h"
#include "appearance/CarLiverySelection.h"
#include "appearance/SetMaterialsCubemap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "menu/CarSelectionMenu.h"
#include "menu/GameData.h"
#include "menu/MainMenuManager.h"

namespace smk {
namespace {

using menu_session::kFrame;
using menu_session::MenuSession;

// Opens the menu's livery editor on the stand car and gives the tests its paint from both ends:
// the editor's working livery and the values that reached the materials. The accessors look the
// car up again on each call, so they follow a car change; a material reference taken earlier would
// still belong to the previous car.
struct EditorSession : MenuSession {
    std::shared_ptr<GameData> data;

    EditorSession() : MenuSession({.seed = 17}) {
        data = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath);
    }
    // Hides the base Open() and goes on from it into the customise screen through the real button,
    // with pauses for the menu to settle. The script is checked with EXPECT because gtest's ASSERT
    // cannot be used in a function that returns a value.
    CarLiverySelection& Open() {
        MenuSession::Open();
        EXPECT_EQ(Run("step 2s\nclick CustomizeButton\nstep 1s\n"), 0) << out.str();
        return *MainMenuManager::Instance->GetComponent<CarLiverySelection>();
    }
    CarSelectionMenu& Shop() { return *MainMenuManager::Instance->GetComponent<CarSelectionMenu>(); }
    SetMaterialsCubemap& Paint() {
        return *Shop().GetSelectedCar()->GetComponentInChildren<SetMaterialsCubemap>(true);
    }
    // The stand car's body paint (the first material with flakes) and main glass.
    Material* FindMaterial(const std::string& property, bool mainGlass = false) {
        // Having the property is not enough for the main glass: its flag must also be exactly 1.
        // The first match in renderer order wins, and null comes back when there is none, so
        // Body() and Glass() need a car that has both materials.
        for (MeshRenderer* r : Paint().getMeshRenders())
            for (const auto& m : r->materials())
                if (m->HasProperty(property) && (!mainGlass || m->GetFloat("_isMainGlass") == 1.0f)) return m.get();
        return nullptr;
    }
    Material& Body() { return *FindMaterial("_FlakeTex"); }
    Material& Glass() { return *FindMaterial("_isMainGlass", true); }
    // Every value of every paintable material of the stand car, as text.
    std::string LookOfTheCar() {
        // Built for comparing two moments of the same car. Numbers are printed with the stream's
        // default six significant digits, so smaller changes do not show, and textures are
        // compared by name, with a dash for an empty slot.
        std::ostringstream o;
        for (MeshRenderer* r : Paint().getMeshRenders())
            for (const auto& m : r->materials())
                for (const auto& [name, value] : m->values()) {
                    o << name << "=";
                    if (const auto* c = std::get_if<Color>(&value)) o << c->r << "," << c->g << "," << c->b << "," << c->a;
                    if (const auto* f = std::get_if<float>(&value)) o << *f;
                    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) o << (*t ? (*t)->name() : "-");
                    o << ";";
                }
        return o.str();
    }
    // The name must be in the catalogue, as its id is used directly as the list index. The result
    // refers to the shared catalogue entry, so a test that wants a variation takes a copy.
    const CarBodyColor& Stock(const std::string& car) {
        return data->CarList[static_cast<size_t>(data->GetCarIdFromName(car))].StockCarColor;
    }
};

TEST(LiveryEditor, ACarWithNothingSavedShowsItsStockLiveryAndOneSaveWritesAll28Keys) {
    EditorSession s;
    CarLiverySelection& ed = s.Open();
    ASSERT_EQ(ed.CarName, "Kestrel");
    const CarBodyColor& stock = s.Stock("Kestrel");
    EXPECT_EQ(s.Body().GetColor("_Color"), stock.carBodyColor);
    EXPECT_FLOAT_EQ(s.Body().GetFloat("_Opaque"), static_cast<float>(stock.opaqueLevel)) << "the menu's coat, unscaled";
    EXPECT_FLOAT_EQ(s.Body().GetFloat("_MetallicReflectionConverter"), 3.0f);
    EXPECT_EQ(s.Glass().GetColor("_Color"), stock.glassColor) << "glass alpha included";
    EXPECT_FLOAT_EQ(ed.glassColorSliderA->value(), stock.glassColor.a);
    EXPECT_FLOAT_EQ(ed.CarBodySliderR->value(), stock.carBodyColor.r);
    EXPECT_EQ(ed.BodyColorPreview->color, stock.carBodyColor);
    ASSERT_NE(s.Body().GetTexture("_FlakeTex"), nullptr) << "Textures/Flakes" << stock.flakeLevel << " ships";
    // Showing the stock livery must not write it: the keys may appear only after the save below.
    for (std::string_view suffix : CarLiveryKeys::Suffixes()) EXPECT_FALSE(s.store->HasKey("Kestrel" + std::string(suffix)));
    // Just one slider is moved, yet the save has to write the whole livery and not only the
    // changed channel.
    ASSERT_EQ(s.Run("drag CarBodySliderG 0.5\nclick SaveCarColorsButton\n"), 0) << s.out.str();
    for (std::string_view suffix : CarLiveryKeys::Suffixes()) EXPECT_TRUE(s.store->HasKey("Kestrel" + std::string(suffix))) << suffix;
    // The drag places the slider by pointer, so the value is only close to 0.5. The -1 default
    // lies outside the colour range and would expose a missing key.
    EXPECT_NEAR(s.store->GetFloat("Kestrel_BodyG", -1.0f), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(s.store->GetFloat("Kestrel_glassA", -1.0f), stock.glassColor.a);
}

TEST(LiveryEditor, TheNeonTakesOverFromTheBlobShadowAtTheSmallestAmountOfColour) {
    EditorSession s;
    CarLiverySelection& ed = s.Open();
    SetMaterialsCubemap& paint = s.Paint();
    ASSERT_TRUE(paint.neonProjector && paint.shadowProjector);
    EXPECT_FALSE(paint.neonProjector->enabled()) << "the stock livery has no neon";
    EXPECT_TRUE(paint.shadowProjector->enabled());
    // A hundredth of one channel is enough to switch the projectors. They are checked as a pair
    // each time, since exactly one of them should be on.
    ed.NeonColorBlue(0.01f);
    EXPECT_TRUE(paint.neonProjector->enabled());
    EXPECT_FALSE(paint.shadowProjector->enabled());
    EXPECT_EQ(paint.neonProjector->material->GetColor("_Color"), Color(0.0f, 0.0f, 0.01f, 1.0f));
    // Back at zero the blob shadow must return, so the switch works in both directions.
    ed.NeonColorBlue(0.0f);
    EXPECT_FALSE(paint.neonProjector->enabled());
    EXPECT_TRUE(paint.shadowProjector->enabled());
}

TEST(LiveryEditor, TheLevelsRoundHalfToEvenAndPickTheirShininess) {
    EditorSession s;
    CarLiverySelection& ed = s.Open();
    struct Case {
        float slider;
        int level;
        float shininess;
    };
    // 2.5 goes down to 2 and 3.5 goes up to 4, which plain half-up rounding would get wrong for
    // the first. Levels 7 and -1 are kept unclamped and share the shininess 0.05.
    const std::vector<Case> cases{{2.5f, 2, 0.12f}, {3.5f, 4, 0.065f}, {6.0f, 6, 0.055f},
                                  {7.0f, 7, 0.05f}, {-1.0f, -1, 0.05f}, {0.4f, 0, 0.25f}};
    for (const Case& c : cases) {
        ed.BodyOpaque(c.slider);
        EXPECT_EQ(ed.actualCarBodyColor.opaqueLevel, c.level) << c.slider;
        EXPECT_FLOAT_EQ(s.Body().GetFloat("_Shininess"), c.shininess) << c.slider;
        EXPECT_FLOAT_EQ(s.Body().GetFloat("_Opaque"), static_cast<float>(c.level)) << c.slider;
    }
    ed.BodyFlake(1.5f);
    EXPECT_EQ(ed.actualCarBodyColor.flakeLevel, 2);
    EXPECT_EQ(s.Body().GetTexture("_FlakeTex")->name(), "Textures/Flakes2");
    // Level 40 is accepted as it is; it has no flake texture, so the slot must be emptied and not
    // keep Flakes2 from the step before.
    ed.BodyFlake(40.0f);
    EXPECT_EQ(s.Body().GetTexture("_FlakeTex"), nullptr) << "a level without a texture leaves the flakes empty";
}

TEST(LiveryEditor, RandomPaintStaysWithinItsBoundsAndKeepsSmokeRimsGlassFlameAndNeon) {
    EditorSession s;
    CarLiverySelection& ed = s.Open();
    // Neon and glass are moved first, so the comparison below would also catch a random paint that
    // resets them to some fixed value.
    ed.NeonColorRed(0.7f);
    ed.GlassColorAlpha(0.33f);
    const CarBodyColor before = ed.actualCarBodyColor;
    std::vector<int> levels(3, 0);
    // With three levels, 200 draws give about 67 each, so the later demand for more than 30 leaves
    // ample room for chance while still catching a level that hardly comes up.
    for (int i = 0; i < 200; ++i) {
        ed.SetBodyRandomColor();
        const CarBodyColor& l = ed.actualCarBodyColor;
        ASSERT_GE(l.opaqueLevel, 0);
        ASSERT_LE(l.opaqueLevel, 2);
        ASSERT_GE(l.flakeLevel, 0);
        ASSERT_LE(l.flakeLevel, 2);
        // The range checks above must come first, because the level is used as an index here.
        ++levels[static_cast<size_t>(l.opaqueLevel)];
        for (const Color* c : {&l.carBodyColor, &l.specularColor, &l.reflectionColor}) {
            for (float v : {c->r, c->g, c->b}) ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
            ASSERT_EQ(c->a, 1.0f);
        }
        ASSERT_TRUE(l.metallicGlossLevel >= 0.0f && l.metallicGlossLevel <= 1.0f);
        ASSERT_EQ(l.smokeColor, before.smokeColor);
        ASSERT_EQ(l.rimColor, before.rimColor);
        ASSERT_EQ(l.glassColor, before.glassColor);
        ASSERT_EQ(l.nosColor, before.nosColor);
        ASSERT_EQ(l.neonColor, before.neonColor);
    }
    for (int n : levels) EXPECT_GT(n, 30) << "each of the three coat levels comes up";
    // The loop looked only at the editor's livery; these two checks make sure the last paint also
    // reached the car and the sliders.
    EXPECT_EQ(s.Body().GetColor("_Color"), ed.actualCarBodyColor.carBodyColor) << "the car shows the last one";
    EXPECT_FLOAT_EQ(ed.CarBodySliderR->value(), ed.actualCarBodyColor.carBodyColor.r) << "and the sliders";
}

TEST(LiveryEditor, UndoGoesBackOneRandomPaintOnlyAndRefusesASecondTime) {
    EditorSession s;
    CarLiverySelection& ed = s.Open();
    // Half-transparent arrow and faint swatch are the look of an undo that is not available; the
    // same arrow colour is expected again once the undo is used up.
    EXPECT_EQ(ed.UndoRandomColorArrowImage->color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(ed.UndoRandomColorImage->color, Color(1, 1, 1, 0.3f));
    ASSERT_EQ(s.Run("click RandomColorButton\n"), 0) << s.out.str();
    // A copy, since the next random paint overwrites the editor's livery.
    const CarBodyColor first = ed.actualCarBodyColor;
    ASSERT_EQ(s.Run("click RandomColorButton\n"), 0);
    EXPECT_NE(ed.actualCarBodyColor.carBodyColor, first.carBodyColor);
    EXPECT_EQ(ed.UndoRandomColorArrowImage->color, Color(1, 1, 1, 1));
    EXPECT_EQ(ed.UndoRandomColorImage->color, first.carBodyColor) << "the undo swatch shows what undo brings back";
    // Two random paints were made, so going back one step must give the first of them and not the
    // stock livery. Sound 0 goes with an accepted undo, sound 6 with the refused one below.
    ASSERT_EQ(s.Run("click UndoRandomColorButton\nexpect get menu.lastSound == 0\n"), 0) << s.out.str();
    EXPECT_EQ(ed.actualCarBodyColor.carBodyColor, first.carBodyColor) << "back to the first random paint";
    EXPECT_EQ(ed.actualCarBodyColor.opaqueLevel, first.opaqueLevel);
    EXPECT_EQ(s.Body().GetColor("_Color"), first.carBodyColor);
    EXPECT_EQ(ed.UndoRandomColorArrowImage->color, Color(1, 1, 1, 0.5f));
    // Taken after the successful undo, so that the refused one can be shown to leave every
    // material value as it was.
    const std::string look = s.LookOfTheCar();
    ASSERT_EQ(s.Run("click UndoRandomColorButton\nexpect get menu.lastSound == 6\n"), 0) << s.out.str();
    EXPECT_EQ(ed.actualCarBodyColor.carBodyColor, first.carBodyColor);
    EXPECT_EQ(s.LookOfTheCar(), look) << "a refused undo changes nothing";
}

TEST(LiveryEditor, AnotherCarOnTheStandLoadsItsOwnLiveryAndDropsTheUndoAndTheUnsavedEdits) {
    EditorSession s;
    CarBodyColor ronin = s.Stock("Ronin");
    ronin.carBodyColor = {0.1f, 0.9f, 0.2f, 1.0f};
    // Saved before the menu opens and under the Ronin's name only, so the Kestrel still starts
    // from its stock livery.
    CarLiveryKeys::Save(*s.store, "Ronin", ronin);
    CarLiverySelection& ed = s.Open();
    ed.BodyColorRed(0.05f);  // never saved
    ASSERT_EQ(s.Run("click RandomColorButton\n"), 0);
    // Confirms there is an undo to lose; without this the check after the car change would prove
    // nothing.
    ASSERT_TRUE(ed.HasPreviousRandomColor);
    s.Shop().ChangeCar(1);
    // One frame is run after each car change before the editor and the new car's paint are looked
    // at.
    s.engine.Step(1, kFrame);
    EXPECT_EQ(ed.CarName, "Ronin");
    EXPECT_FALSE(ed.HasPreviousRandomColor);
    EXPECT_EQ(ed.UndoRandomColorArrowImage->color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(s.Body().GetColor("_Color"), Color(0.1f, 0.9f, 0.2f, 1.0f)) << "the Ronin's saved paint";
    // Coming back loads the Kestrel afresh. Nothing was saved for it, so both the slider edit and
    // the random paint give way to stock.
    s.Shop().ChangeCar(-1);
    s.engine.Step(1, kFrame);
    EXPECT_EQ(s.Body().GetColor("_Color"), s.Stock("Kestrel").carBodyColor) << "the unsaved edits are gone";
}

TEST(LiveryEditor, SmokeAndBoostFlameColoursChangeOnlyTheirSwatches) {
    EditorSession s;
    CarLiverySelection& ed = s.Open();
    // Taken before the drags and compared at the end. The checks in between show that the drags
    // really changed the livery, so an unchanged car is not just the result of a slider that never
    // moved.
    const std::string look = s.LookOfTheCar();
    ASSERT_EQ(s.Run("drag CarSmokeSliderR 0.1\ndrag CarNosSliderG 0.9\n"), 0) << s.out.str();
    EXPECT_NEAR(ed.actualCarBodyColor.smokeColor.r, 0.1f, 0.01f);
    EXPECT_NEAR(ed.actualCarBodyColor.nosColor.g, 0.9f, 0.01f);
    EXPECT_EQ(ed.smokeColorPreview->color, ed.actualCarBodyColor.smokeColor);
    EXPECT_EQ(ed.nosColorPreview->color, ed.actualCarBodyColor.nosColor);
    EXPECT_EQ(s.LookOfTheCar(), look);
}

}  // namespace
}  // namespace smk
