/*
 * Keeps one livery under edit in actualCarBodyColor and shows it on the car on the stand. A slider
 * handler writes its value there and calls UpdateCarBodyColor, which repaints the whole car and
 * refreshes the preview swatches. When the whole livery is replaced by a random paint, an undo or
 * a load, UpdateCarBodyUI also moves the sliders to match. That move is silent, so it does not
 * come back through the handlers. Start subscribes to car and coin changes, then loads the current
 * car's livery; SaveCarColors stores the edits under the name that load recorded.
 */
#include "appearance/CarLiverySelection.h"

#include "appearance/CarLiveryKeys.h"
#include "appearance/CarLiveryPaint.h"
#include "appearance/SetMaterialsCubemap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Rounding.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionMenu.h"
#include "menu/MainMenuManager.h"

namespace smk {

namespace {

// Every colour but the glass keeps A = 1 whatever channel is written.
void Opaque(Color& c, float Color::*channel, float v) {
    c.*channel = v;
    c.a = 1.0f;
}

// The widget references are optional: an unset image is passed over, so a menu without some of the
// previews still works.
void Show(const Ref<Image>& image, const Color& c) {
    if (Image* i = image.Get()) i->color = c;
}

void Move(const Ref<Slider>& slider, float v) {
    // Without a report: the livery already holds the value, and a slider's range must never
    // clamp a saved value on its way to the screen.
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(v);
}

void MoveRgb(const Ref<Slider>& r, const Ref<Slider>& g, const Ref<Slider>& b, const Color& c) {
    Move(r, c.r);
    Move(g, c.g);
    Move(b, c.b);
}

// Takes the colour by value, so passing Color::white changes a copy and leaves the constant as it
// is.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

// ---- channels ----

void CarLiverySelection::Channel(Color CarBodyColor::*colour, float Color::*channel, float v) {
    // The two member pointers choose the colour and the channel in it, which lets one body serve
    // all the opaque colours. BodyColorRed(0.4) ends up setting carBodyColor.r to 0.4 and
    // carBodyColor.a to 1, then repaints.
    Opaque(actualCarBodyColor.*colour, channel, v);
    UpdateCarBodyColor();
}

void CarLiverySelection::GlassChannel(float Color::*channel, float v) {
    // Skips Opaque on purpose: going through it would reset the glass alpha to 1 each time a tint
    // slider moved.
    actualCarBodyColor.glassColor.*channel = v;
    UpdateCarBodyColor();
}

// The handlers below differ just in the member pointers they pass. A wrong pair still compiles, so
// check both the colour and the channel when adding one.
void CarLiverySelection::BodyColorRed(float v) { Channel(&CarBodyColor::carBodyColor, &Color::r, v); }
void CarLiverySelection::BodyColorGreen(float v) { Channel(&CarBodyColor::carBodyColor, &Color::g, v); }
void CarLiverySelection::BodyColorBlue(float v) { Channel(&CarBodyColor::carBodyColor, &Color::b, v); }
void CarLiverySelection::SpecularColorRed(float v) { Channel(&CarBodyColor::specularColor, &Color::r, v); }
void CarLiverySelection::SpecularColorGreen(float v) { Channel(&CarBodyColor::specularColor, &Color::g, v); }
void CarLiverySelection::SpecularColorBlue(float v) { Channel(&CarBodyColor::specularColor, &Color::b, v); }
void CarLiverySelection::BodyReflectionRed(float v) { Channel(&CarBodyColor::reflectionColor, &Color::r, v); }
void CarLiverySelection::BodyReflectionGreen(float v) { Channel(&CarBodyColor::reflectionColor, &Color::g, v); }
void CarLiverySelection::BodyReflectionBlue(float v) { Channel(&CarBodyColor::reflectionColor, &Color::b, v); }
void CarLiverySelection::smokeColorRed(float v) { Channel(&CarBodyColor::smokeColor, &Color::r, v); }
void CarLiverySelection::smokeColorGreen(float v) { Channel(&CarBodyColor::smokeColor, &Color::g, v); }
void CarLiverySelection::smokeColorBlue(float v) { Channel(&CarBodyColor::smokeColor, &Color::b, v); }
void CarLiverySelection::RimColorRed(float v) { Channel(&CarBodyColor::rimColor, &Color::r, v); }
void CarLiverySelection::RimColorGreen(float v) { Channel(&CarBodyColor::rimColor, &Color::g, v); }
void CarLiverySelection::RimColorBlue(float v) { Channel(&CarBodyColor::rimColor, &Color::b, v); }
void CarLiverySelection::NosColorRed(float v) { Channel(&CarBodyColor::nosColor, &Color::r, v); }
void CarLiverySelection::NosColorGreen(float v) { Channel(&CarBodyColor::nosColor, &Color::g, v); }
void CarLiverySelection::NosColorBlue(float v) { Channel(&CarBodyColor::nosColor, &Color::b, v); }
void CarLiverySelection::NeonColorRed(float v) { Channel(&CarBodyColor::neonColor, &Color::r, v); }
void CarLiverySelection::NeonColorGreen(float v) { Channel(&CarBodyColor::neonColor, &Color::g, v); }
void CarLiverySelection::NeonColorBlue(float v) { Channel(&CarBodyColor::neonColor, &Color::b, v); }
// The glass keeps its own alpha: a colour channel leaves it alone.
void CarLiverySelection::GlassColorRed(float v) { GlassChannel(&Color::r, v); }
void CarLiverySelection::GlassColorGreen(float v) { GlassChannel(&Color::g, v); }
void CarLiverySelection::GlassColorBlue(float v) { GlassChannel(&Color::b, v); }
void CarLiverySelection::GlassColorAlpha(float v) { GlassChannel(&Color::a, v); }

void CarLiverySelection::BodyOpaque(float v) {
    // A slider at 2.5 gives level 2 and one at 3.5 gives level 4. The level later sets both the
    // coat's opacity and the spread of its highlight.
    actualCarBodyColor.opaqueLevel = RoundToIntHalfEven(v);
    UpdateCarBodyColor();
}

void CarLiverySelection::BodyFlake(float v) {
    actualCarBodyColor.flakeLevel = RoundToIntHalfEven(v);
    UpdateCarBodyColor();
}

void CarLiverySelection::BodyGlossyMetallicReflection(float v) {
    // Stored as the slider gives it, without rounding, unlike the two levels above.
    actualCarBodyColor.metallicGlossLevel = v;
    UpdateCarBodyColor();
}

float CarLiverySelection::returnShininessLevel(int i) { return CarLiveryPaint::ShininessLevel(i); }
float CarLiverySelection::returnOpaqueLevel(int i) { return CarLiveryPaint::MenuOpaqueLevel(i); }

// ---- the whole livery ----

void CarLiverySelection::setBodyColor(const CarBodyColor& col) {
    // Replaces the livery and repaints, but moves no sliders. A caller that wants them to follow
    // has to call UpdateCarBodyUI afterwards.
    actualCarBodyColor = col;
    UpdateCarBodyColor();
}

void CarLiverySelection::SetBodyRandomColor() {
    // The snapshot has to be taken before anything is overwritten. A second random paint replaces
    // it, so undo goes back one step and not to the livery before the first.
    PreviousRandomCarColor = actualCarBodyColor;
    HasPreviousRandomColor = true;
    Random& rng = engine().random();
    CarBodyColor paint;
    // The draws run in a fixed order, so moving any of them changes which paint a given random
    // sequence produces.
    for (Color* c : {&paint.carBodyColor, &paint.specularColor}) {
        c->r = rng.Range(0.0f, 1.0f);
        c->g = rng.Range(0.0f, 1.0f);
        c->b = rng.Range(0.0f, 1.0f);
        c->a = 1.0f;
    }
    // With whole numbers the upper bound is left out, so kRandomLevels = 3 yields 0, 1 or 2.
    paint.opaqueLevel = rng.Range(0, kRandomLevels);
    paint.metallicGlossLevel = rng.Range(0.0f, 1.0f);
    paint.flakeLevel = rng.Range(0, kRandomLevels);
    // Values inside braces are evaluated from left to right, so red, green and blue are drawn in
    // that order.
    paint.reflectionColor = {rng.Range(0.0f, 1.0f), rng.Range(0.0f, 1.0f), rng.Range(0.0f, 1.0f), 1.0f};
    // `paint` began as a fresh livery, so the parts that are not randomised must be copied over or
    // they would fall back to its defaults.
    paint.smokeColor = actualCarBodyColor.smokeColor;
    paint.rimColor = actualCarBodyColor.rimColor;
    paint.glassColor = actualCarBodyColor.glassColor;
    paint.nosColor = actualCarBodyColor.nosColor;
    paint.neonColor = actualCarBodyColor.neonColor;
    actualCarBodyColor = paint;
    UpdateCarBodyColor();
    UpdateCarBodyUI();
}

void CarLiverySelection::UndoRandomColor() {
    // Without a snapshot the livery is left alone and the player just hears the refusal sound.
    if (!HasPreviousRandomColor) {
        PlaySound(kSoundRefused);
        return;
    }
    // The whole livery goes back, not only the randomised parts: a rim colour changed after the
    // random paint returns to its earlier value too.
    actualCarBodyColor = PreviousRandomCarColor;
    UpdateCarBodyColor();
    UpdateCarBodyUI();
    // UpdateCarBodyUI has just drawn the undo pictures with the flag still set, so they are drawn
    // again once it is cleared.
    HasPreviousRandomColor = false;
    PreviousRandomCarColorUI();
    PlaySound(kSoundUndo);
}

void CarLiverySelection::SaveCarColors() {
    ISavedStore* store = engine().services().Get<ISavedStore>();
    // CarName stays empty until a car has been loaded, and saving then would write keys that
    // belong to no car.
    if (!store || CarName.empty()) return;
    // A failed save is logged and not tried again.
    if (!CarLiveryKeys::Save(*store, CarName, actualCarBodyColor))
        engine().log().Warning("The livery of " + CarName + " was not wholly saved");
}

void CarLiverySelection::LoadCarColor() {
    CarSelectionMenu* shop = CarSelectionManager.Get();
    if (!shop) return;
    // Recorded before the livery is read, because a later SaveCarColors writes under this name.
    CarName = shop->GetCarName();
    const CarBodyColor stock = shop->getActualStockCarColor();
    const ISavedStore* store = engine().services().Get<ISavedStore>();
    // The car's stock colours are handed to Load as the fallback and are used directly when there
    // is no store.
    actualCarBodyColor = store ? CarLiveryKeys::Load(*store, CarName, stock) : stock;
    if (!store) actualCarBodyColor.ForceOpaqueAlphas();
    UpdateCarBodyColor();
    UpdateCarBodyUI();
}

void CarLiverySelection::Inizialize() { UpdateCoinUI(); }

// ---- the car and the widgets ----

void CarLiverySelection::UpdateCarBodyColor() {
    CarSelectionMenu* shop = CarSelectionManager.Get();
    GameObject* car = shop ? shop->GetSelectedCar() : nullptr;
    SetMaterialsCubemap* paint = car ? car->GetComponentInChildren<SetMaterialsCubemap>(true) : nullptr;
    // With no menu, no selected car or no cubemap component on it, the painting is skipped but the
    // previews below still follow the livery.
    if (paint) {
        const CarBodyColor& l = actualCarBodyColor;
        CarLiveryPaint::PaintValues v;
        v.body = l.carBodyColor;
        v.specular = l.specularColor;
        v.reflection = l.reflectionColor;
        // One level feeds two shader values: level 2 gives an opacity of 2 and a shininess of
        // 0.12.
        v.opaque = returnOpaqueLevel(l.opaqueLevel);
        v.shininess = returnShininessLevel(l.opaqueLevel);
        v.metallic = l.metallicGlossLevel;
        v.metallicConverter = CarLiveryPaint::kMenuMetallicConverter;
        // The level becomes part of the resource path: flakeLevel 2 asks for "Textures/Flakes2".
        v.flakes = Resources::Of(engine()).LoadTexture(CarLiveryPaint::FlakeTexturePath(l.flakeLevel));
        v.glass = l.glassColor;
        v.rim = l.rimColor;
        CarLiveryPaint::PaintMaterials(paint->getMeshRenders(), v);
        CarLiveryPaint::ApplyNeon(*paint, l.neonColor);
    }
    // Smoke and boost flame have no place in PaintValues, so in this editor their colours show up
    // in the previews alone.
    UpdatePreviews();
}

void CarLiverySelection::UpdatePreviews() {
    const CarBodyColor& l = actualCarBodyColor;
    Show(BodyColorPreview, l.carBodyColor);
    Show(SpecularColorPreview, l.specularColor);
    Show(ReflectionColorPreview, l.reflectionColor);
    Show(rimColorPreview, l.rimColor);
    Show(glassColorPreview, l.glassColor);
    Show(smokeColorPreview, l.smokeColor);
    Show(nosColorPreview, l.nosColor);
    Show(neonColorPreview, l.neonColor);
}

void CarLiverySelection::UpdateCarBodyUI() {
    const CarBodyColor& l = actualCarBodyColor;
    MoveRgb(CarBodySliderR, CarBodySliderG, CarBodySliderB, l.carBodyColor);
    MoveRgb(CarSpecularSliderR, CarSpecularSliderG, CarSpecularSliderB, l.specularColor);
    MoveRgb(CarReflectionSliderR, CarReflectionSliderG, CarReflectionSliderB, l.reflectionColor);
    // The sliders work in floats, so the whole-number levels are converted here; BodyOpaque and
    // BodyFlake round them on the way back.
    Move(CarOpaqueSlider, static_cast<float>(l.opaqueLevel));
    Move(CarMetallicGlossyReflectionSlider, l.metallicGlossLevel);
    Move(CarFlakesSlider, static_cast<float>(l.flakeLevel));
    MoveRgb(CarRimSliderR, CarRimSliderG, CarRimSliderB, l.rimColor);
    MoveRgb(glassColorSliderR, glassColorSliderG, glassColorSliderB, l.glassColor);
    Move(glassColorSliderA, l.glassColor.a);
    MoveRgb(CarSmokeSliderR, CarSmokeSliderG, CarSmokeSliderB, l.smokeColor);
    MoveRgb(CarNosSliderR, CarNosSliderG, CarNosSliderB, l.nosColor);
    MoveRgb(CarNeonSliderR, CarNeonSliderG, CarNeonSliderB, l.neonColor);
    UpdatePreviews();
    PreviousRandomCarColorUI();
}

void CarLiverySelection::PreviousRandomCarColorUI() {
    // While an undo is possible, the swatch shows the body colour it would bring back. Otherwise
    // it is white at alpha 0.3, with the arrow at 0.5.
    Show(UndoRandomColorImage, HasPreviousRandomColor ? PreviousRandomCarColor.carBodyColor
                                                      : WithAlpha(Color::white, kUndoSwatchOffAlpha));
    Show(UndoRandomColorArrowImage, WithAlpha(Color::white, HasPreviousRandomColor ? 1.0f : kUndoArrowOffAlpha));
}

void CarLiverySelection::ResetRandomColorIsUsed() {
    // Clearing the flag is enough: the old snapshot stays in memory, but it is read only while the
    // flag is set.
    HasPreviousRandomColor = false;
    PreviousRandomCarColorUI();
}

void CarLiverySelection::UpdateCoinUI() {
    const MainMenuManager* menu = MainMenuManager::Instance;
    if (Text* t = PlayerCoinText.Get(); t && menu) t->text = FormatN0(menu->GetPlayerCoins());
}

void CarLiverySelection::PlaySound(int i) {
    if (MainMenuManager* menu = MainMenuManager::Instance) menu->PlayMenuSound(i);
}

// ---- lifecycle ----

void CarLiverySelection::Awake() {
    // A menu reference that is already set wins; the lookup on the car editor's own object is just
    // the fallback.
    if (!CarSelectionManager) CarSelectionManager = GetComponent<CarSelectionMenu>();
    Publish();
}

void CarLiverySelection::Start() {
    // The callbacks hold a Ref and check it on each call instead of capturing `this`, so an event
    // that arrives after this component is gone does nothing.
    if (MainMenuManager* menu = MainMenuManager::Instance)
        menu->OnPlayerCoinChange.Subscribe([self = Ref<CarLiverySelection>(this)] {
            if (CarLiverySelection* s = self.Get()) s->UpdateCoinUI();
        });
    if (CarSelectionMenu* shop = CarSelectionManager.Get()) {
        // A car change first loads the new car's livery, then drops the undo.
        shop->OnChangeCar.Subscribe([self = Ref<CarLiverySelection>(this)] {
            if (CarLiverySelection* s = self.Get()) s->LoadCarColor();
        });
        // The load redraws the undo pictures with the flag as it was for the previous car, so this
        // handler must run after it to clear and redraw them.
        shop->OnChangeCar.Subscribe([self = Ref<CarLiverySelection>(this)] {
            if (CarLiverySelection* s = self.Get()) s->ResetRandomColorIsUsed();
        });
    }
    // The subscriptions cover later changes only, so the car on the stand and the coin count are
    // brought up to date here once.
    LoadCarColor();
    Inizialize();
}

void CarLiverySelection::Publish() {
    // Each entry is a function that reads the field when called, so edits show up without
    // publishing again.
    Inspector& in = engine().inspector();
    in.Publish("livery.carName", this, [this] { return InspectValue(CarName); });
    in.Publish("livery.body", this, [this] {
        const Color& c = actualCarBodyColor.carBodyColor;
        // Only red, green and blue are published; the alpha is left out.
        return InspectValue(Vector3(c.r, c.g, c.b));
    });
    using LL = long long;
    in.Publish("livery.opaqueLevel", this, [this] { return InspectValue(LL{actualCarBodyColor.opaqueLevel}); });
    in.Publish("livery.flakeLevel", this, [this] { return InspectValue(LL{actualCarBodyColor.flakeLevel}); });
    in.Publish("livery.canUndo", this, [this] { return InspectValue(HasPreviousRandomColor); });
}

}  // namespace smk
