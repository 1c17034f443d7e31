#pragma once
// The arithmetic of near misses and speed traps, apart from the components so each rule reads as
// one small function of the car's speed and the distance of what it passed.
namespace smk::NearMissRules {

inline constexpr float kDefaultRayLength = 8.0f;
inline constexpr float kMinSpeed = 5.0f;           // km/h the car must pass for its side rays to look
inline constexpr float kScoringSpeed = 100.0f;     // km/h from which a pass of an AI car pays
inline constexpr float kSpeedDivisor = 400.0f;
inline constexpr float kPointScale = 2000.0f;
inline constexpr float kFullVolumeSpeed = 150.0f;  // km/h at which the whoosh is at full volume
inline constexpr float kSpeedTrapMinSpeed = 80.0f; // km/h a speed trap starts paying at

// Points of a close pass at `distance` along a side ray of `rayLength`, at `speedKmh`; 0 below the
// scoring speed. Cut towards zero.
int NearMissPoints(float distance, float rayLength, float speedKmh);
// Whether a pass at this speed pays and may call the police.
bool PassScores(float speedKmh);
// The whoosh's volume: louder with speed, full at 150 km/h.
float WhooshVolume(float speedKmh);
// Points of crossing a speed trap: five per km/h, cut towards zero; 0 below 80 km/h.
int SpeedTrapPoints(float speedKmh);

}  // namespace smk::NearMissRules
