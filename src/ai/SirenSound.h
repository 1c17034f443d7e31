#pragma once
// The police car's generated sounds: the siren's rising and falling wail and the hiss of a
// wrecked engine. Both loop seamlessly and are the same on every run.
#include <memory>

namespace smk {

class AudioClip;

namespace SirenSound {

inline constexpr float kLowHz = 620.f;
inline constexpr float kHighHz = 1350.f;
inline constexpr double kWailSeconds = 2.0;  // one rise and fall
inline constexpr double kHissSeconds = 1.0;

std::shared_ptr<AudioClip> Wail();
std::shared_ptr<AudioClip> EngineHiss();

}  // namespace SirenSound
}  // namespace smk
