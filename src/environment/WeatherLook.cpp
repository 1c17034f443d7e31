#include "environment/WeatherLook.h"

#include "engine/resources/Material.h"
#include "environment/WeatherManager.h"

namespace smk {

void WeatherLook::Update() {
    const WeatherManager* w = WeatherManager::Instance;
    if (!w || !w->HasSlot(w->weatherIndex) || w->weatherIndex == shown_) return;
    // Before the first weather is applied the slot is only the stored one; wait for the sky.
    if (shown_ < 0 && w->canChangeWeather) return;
    shown_ = w->weatherIndex;
    Show(shown_ == WeatherManager::kRainSlot);
}

void WeatherLook::Show(bool rain) {
    if (GameObject* r = Rain.Get()) r->SetActive(rain);
    for (const WetMaterial& m : WetMaterials) {
        if (!m.mat) continue;
        if (m.mat->HasProperty("_Glossiness")) m.mat->SetFloat("_Glossiness", rain ? kWetGlossiness : m.dryGlossiness);
        if (m.mat->HasProperty("_ReflectionStrength")) m.mat->SetFloat("_ReflectionStrength", rain ? kWetReflection : 0.0f);
    }
}

}  // namespace smk
