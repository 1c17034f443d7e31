#pragma once
// The menu's fades: the picture and the sound come up together when the menu opens, and go down
// together before a drive is loaded. The fade is a full-screen black image; the sound is the
// game-wide listener volume, which follows 1 - the image's opacity.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace smk {

class Engine;
class Image;

namespace MenuFade {

inline constexpr double kFadeInDelaySeconds = 0.5;
inline constexpr double kFadeOutDelaySeconds = 1.5;
// Opacity per second of frame time.
inline constexpr float kFadeSpeed = 0.8f;

// Shows the fade silent and black, waits, then clears it and the sound over frames; hides it.
Routine FadeIn(Engine& engine, Ref<Image> fade);
// Waits, darkens the picture and the sound over frames, then loads the scene with `buildIndex`
// in the background.
Routine FadeOut(Engine& engine, Ref<Image> fade, int buildIndex);

}  // namespace MenuFade
}  // namespace smk
