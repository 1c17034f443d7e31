/*
 * Mixes the particle start colour from three stored parts: ground or authored colour, sun and
 * livery. Each input only replaces its own part and then calls Apply, which computes the product
 * afresh, so repeated changes never compound.
 */
#include "environment/ParticlesAmbientAndCustomization.h"

#include "engine/render/ParticleSystem.h"
#include "environment/SunColor.h"
#include "environment/WeatherManager.h"

namespace smk {

void ParticlesAmbientAndCustomization::Start() {
    if (const ParticleSystem* p = GetComponent<ParticleSystem>()) originalColor = p->main.startColor;
    if (WeatherManager* w = WeatherManager::Instance) {
        weather_ = w;
        sub_ = w->OnWeatherChange.Subscribe([this] { Apply(); });
    }
}

void ParticlesAmbientAndCustomization::OnDestroy() {
    // The subscription captures this object, so it must end before the object does.
    if (WeatherManager* w = weather_.Get()) w->OnWeatherChange.Unsubscribe(sub_);
}

void ParticlesAmbientAndCustomization::ApplyColor(const Color& colour) {
    customizationColor = colour;
    Apply();
}

void ParticlesAmbientAndCustomization::SetGroundColour(const Color& ground, bool road) {
    // Called every slipping step: only a change of ground is worth a new colour.
    if (ground == originalColor && road == tyreSmoke_) return;
    originalColor = ground;
    tyreSmoke_ = road;
    Apply();
}

void ParticlesAmbientAndCustomization::Apply() {
    if (ParticleSystem* p = GetComponent<ParticleSystem>()) {
        // White is the neutral factor: dust keeps the ground's colour and the sun's tint.
        const Color& livery = tyreSmoke_ ? customizationColor : Color::white;
        p->main.startColor = originalColor * SceneSunColor(engine()) * livery;
    }
}

}  // namespace smk
