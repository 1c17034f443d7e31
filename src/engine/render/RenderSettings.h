#pragma once
// The running scene's render settings as an engine service. Every value goes back to its default
// when a scene unloads, so one scene's fog or sky never leaks into the next.
//     RenderSettings& rs = RenderSettings::Of(engine);
//     rs.fog = true; rs.fogColor = weather.FogColor;
#include "engine/core/Engine.h"
#include "engine/render/RenderSettingsValues.h"

namespace smk {

class RenderSettings : public ISystem, public RenderSettingsValues {
public:
    // The engine's settings, made (and hooked to scene unloads) on first use.
    static RenderSettings& Of(Engine& engine);

    explicit RenderSettings(Engine& engine);
    ~RenderSettings() override;
    RenderSettings(const RenderSettings&) = delete;
    RenderSettings& operator=(const RenderSettings&) = delete;

    void ResetToDefaults();
    // Bumped on every reset, so a renderer can tell that a new scene's values are in.
    int resetCount() const { return resetCount_; }

    void SceneUnloading(Engine&) override { ResetToDefaults(); }

private:
    Engine& engine_;
    int resetCount_ = 0;
};

}  // namespace smk
