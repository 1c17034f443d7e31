#pragma once
// The menu's livery editor: the car on the stand wears the livery being edited, live, as the
// player moves one slider per channel; a random paint (body, specular, reflection, coat, metallic
// and flakes; smoke, rims, glass, boost flame and neon kept) can be undone once; saving writes the
// car's 28 livery keys. Showing another car loads that car's saved livery and drops the undo, so
// unsaved edits of the car before are lost.
#include <string>

#include "appearance/CarBodyColor.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CarSelectionMenu;
class Image;
class Slider;
class Text;

class CarLiverySelection : public Component {
public:
    using CarBodyColor = smk::CarBodyColor;

    static constexpr int kRandomLevels = 3;  // random coat and flake levels are 0, 1 or 2
    static constexpr float kUndoSwatchOffAlpha = 0.3f;
    static constexpr float kUndoArrowOffAlpha = 0.5f;
    static constexpr int kSoundUndo = 0;
    static constexpr int kSoundRefused = 6;

    std::string CarName;
    CarBodyColor actualCarBodyColor;
    CarBodyColor PreviousRandomCarColor;
    bool HasPreviousRandomColor = false;
    Ref<Text> PlayerCoinText;
    Ref<Slider> CarBodySliderR, CarBodySliderG, CarBodySliderB;
    Ref<Slider> CarSpecularSliderR, CarSpecularSliderG, CarSpecularSliderB;
    Ref<Slider> CarReflectionSliderR, CarReflectionSliderG, CarReflectionSliderB;
    Ref<Slider> CarOpaqueSlider;
    Ref<Slider> CarMetallicGlossyReflectionSlider;
    Ref<Slider> CarFlakesSlider;
    Ref<Image> BodyColorPreview, SpecularColorPreview, ReflectionColorPreview;
    Ref<Image> UndoRandomColorImage, UndoRandomColorArrowImage;
    Ref<Image> smokeColorPreview;
    Ref<Slider> CarSmokeSliderR, CarSmokeSliderG, CarSmokeSliderB;
    Ref<Image> glassColorPreview;
    Ref<Slider> glassColorSliderR, glassColorSliderG, glassColorSliderB, glassColorSliderA;
    Ref<Image> rimColorPreview;
    Ref<Slider> CarRimSliderR, CarRimSliderG, CarRimSliderB;
    Ref<Image> nosColorPreview;
    Ref<Slider> CarNosSliderR, CarNosSliderG, CarNosSliderB;
    Ref<Image> neonColorPreview;
    Ref<Slider> CarNeonSliderR, CarNeonSliderG, CarNeonSliderB;
    Ref<CarSelectionMenu> CarSelectionManager;

    // ---- one channel each, then a full apply ----
    void BodyColorRed(float v);
    void BodyColorGreen(float v);
    void BodyColorBlue(float v);
    void SpecularColorRed(float v);
    void SpecularColorGreen(float v);
    void SpecularColorBlue(float v);
    void BodyReflectionRed(float v);
    void BodyReflectionGreen(float v);
    void BodyReflectionBlue(float v);
    // The levels take the nearest whole number, exact halves to the even one.
    void BodyOpaque(float v);
    void BodyFlake(float v);
    void BodyGlossyMetallicReflection(float v);
    void smokeColorRed(float v);
    void smokeColorGreen(float v);
    void smokeColorBlue(float v);
    void RimColorRed(float v);
    void RimColorGreen(float v);
    void RimColorBlue(float v);
    void GlassColorRed(float v);
    void GlassColorGreen(float v);
    void GlassColorBlue(float v);
    void GlassColorAlpha(float v);
    void NosColorRed(float v);
    void NosColorGreen(float v);
    void NosColorBlue(float v);
    void NeonColorRed(float v);
    void NeonColorGreen(float v);
    void NeonColorBlue(float v);

    void setBodyColor(const CarBodyColor& col);
    void SetBodyRandomColor();
    void UndoRandomColor();
    void SaveCarColors();
    void LoadCarColor();
    void Inizialize();
    void UpdateCarBodyColor();
    void UpdateCarBodyUI();
    void UpdatePreviews();
    void PreviousRandomCarColorUI();
    void ResetRandomColorIsUsed();
    void UpdateCoinUI();

    static float returnShininessLevel(int i);
    static float returnOpaqueLevel(int i);

    void Awake() override;
    void Start() override;

private:
    void Channel(Color CarBodyColor::*colour, float Color::*channel, float v);
    void GlassChannel(float Color::*channel, float v);
    void PlaySound(int i);
    void Publish();
};

}  // namespace smk
