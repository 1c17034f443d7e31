#pragma once
// The vehicle package's own sounds, made from numbers so every car sounds before any recording
// exists: an engine loop, a turbo whistle, blow-off hisses, exhaust pops, crashes, tyre squeal,
// the repair chime, a horn, a gear whine and near-miss whooshes. Mono 16-bit, deterministic.
#include <memory>
#include <string>
#include <vector>

namespace smk {

class AudioClip;

namespace VehicleSoundBank {

inline constexpr int kRate = 22050;
inline constexpr double kHornSeconds = 0.6;

std::shared_ptr<AudioClip> EngineLoop();
std::shared_ptr<AudioClip> TurboWhistle();
std::vector<std::shared_ptr<AudioClip>> BlowOffs();
std::vector<std::shared_ptr<AudioClip>> ExhaustPops();
std::vector<std::shared_ptr<AudioClip>> Crashes();
std::shared_ptr<AudioClip> TyreSqueal();
std::shared_ptr<AudioClip> RepairChime();
// A horn of `seconds`, its two tones around `hz`.
std::shared_ptr<AudioClip> Horn(float hz = 420.0f, double seconds = kHornSeconds);
std::shared_ptr<AudioClip> GearWhine();
std::vector<std::shared_ptr<AudioClip>> NearMissWhooshes();

}  // namespace VehicleSoundBank
}  // namespace smk
