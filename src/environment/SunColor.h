#pragma once
// The colour of the scene's sun, which the weather sets; white when the scene has no sun.
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace smk {

inline Color SceneSunColor(Engine& engine) {
    const Light* sun = RenderSettings::Of(engine).sun.Get();
    if (!sun) sun = RenderRegistry::Of(engine).sun();
    return sun ? sun->color : Color::white;
}

}  // namespace smk
