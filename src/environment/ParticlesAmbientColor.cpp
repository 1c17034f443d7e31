/*
 * Keeps the authored start colour apart from the displayed one, so that each weather change
 * multiplies the original by the sun and not an already tinted result.
 */
#include "environment/ParticlesAmbientColor.h"

#include "engine/render/ParticleSystem.h"
#include "environment/SunColor.h"
#include "environment/WeatherManager.h"

namespace smk {

void ParticlesAmbientColor::Start() {
    // Must be read before the first Apply, which overwrites startColor.
    if (const ParticleSystem* p = GetComponent<ParticleSystem>()) originalColor = p->main.startColor;
    if (WeatherManager* w = WeatherManager::Instance) {
        weather_ = w;
        sub_ = w->OnWeatherChange.Subscribe([this] { Apply(); });
    }
    Apply();
}

void ParticlesAmbientColor::OnDestroy() {
    if (WeatherManager* w = weather_.Get()) w->OnWeatherChange.Unsubscribe(sub_);
}

void ParticlesAmbientColor::Apply() {
    if (ParticleSystem* p = GetComponent<ParticleSystem>()) p->main.startColor = originalColor * SceneSunColor(engine());
}

}  // namespace smk
