/*
 * Creates the engine's render settings on first use and keeps them registered as an engine system
 * for as long as they exist.
 */
#include "engine/render/RenderSettings.h"

namespace smk {

RenderSettings& RenderSettings::Of(Engine& engine) {
    if (auto* s = engine.services().Get<RenderSettings>()) return *s;
    auto s = std::make_shared<RenderSettings>(engine);
    engine.services().Set<RenderSettings>(s);
    return *s;
}

RenderSettings::RenderSettings(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
}

RenderSettings::~RenderSettings() {
    engine_.RemoveSystem(this);
}

void RenderSettings::ResetToDefaults() {
    // Assigns only the values base, so engine_ and resetCount_ survive and fields added to
    // RenderSettingsValues are reset too.
    static_cast<RenderSettingsValues&>(*this) = RenderSettingsValues{};
    ++resetCount_;
}

}  // namespace smk
