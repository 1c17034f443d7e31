/*
 * Derives the flash from the engine clock on every Update and stores no phase, so light bars with
 * the same period flash in step.
 */
#include "ai/SirenLights.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/resources/Material.h"

namespace smk {

namespace {
void Lens(const std::shared_ptr<Material>& m, const Color& c, bool lit) {
    if (!m) return;
    const float k = lit ? 1.f : SirenLights::kDimShare;
    const Color shown(c.r * k, c.g * k, c.b * k, 1.f);
    if (m->HasProperty("_Color")) m->SetColor("_Color", shown);
    if (m->HasProperty("_EmissionColor")) m->SetColor("_EmissionColor", shown);
}
}  // namespace

bool SirenLights::RedLitAt(double seconds) const {
    // Without a positive period the bar stays red, and fmod gets no zero divisor.
    if (period <= 0.0) return true;
    // With a period of 0.5, time 0.6 leaves 0.1, under 0.25, so red; 0.8 leaves 0.3, so blue.
    return std::fmod(seconds, period) < period / 2.0;
}

void SirenLights::Update() {
    const bool redOn = RedLitAt(engine().time().time());
    Lens(redLens, red, redOn);
    Lens(blueLens, blue, !redOn);
    if (redLight) redLight->SetEnabled(redOn);
    if (blueLight) blueLight->SetEnabled(!redOn);
}

}  // namespace smk
