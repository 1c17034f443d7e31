#pragma once
// Looks shared by the map's breaking props and the menu's mystery box: bursts of sparks, dust and
// flame, the gold coin stack and its icon, and the face of the box panel's buttons.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace smk {

class Engine;
class GameObject;
class ParticleSystem;
class Texture;

namespace breakable_art {

inline constexpr Color kGold{1.0f, 0.78f, 0.18f, 1.0f};

struct BurstLook {
    Color color = Color::white;
    float speedMin = 2.0f, speedMax = 6.0f;
    float sizeMin = 0.1f, sizeMax = 0.3f;
    float lifeMin = 0.5f, lifeMax = 1.2f;
    float gravity = 0.5f;
    float rate = 300.0f;      // particles per second while it runs
    float duration = 0.15f;   // s of emission
    float coneAngle = 50.0f;  // degrees round the upward direction
    bool loop = false;
    bool glow = false;  // drawn additively (flames, sparks)
};

// A particle effect under `parent` at `at`, pointing up, that does not start by itself; its
// particles take the shape of `sprite` (none: plain discs).
ParticleSystem* Burst(Engine& e, GameObject* parent, const std::string& name, const Vector3& at, const BurstLook& look,
                      std::shared_ptr<Texture> sprite = nullptr);
// A round white sprite that fades out to its rim: the shape of every burst's particles.
std::shared_ptr<Texture> SoftPuff(int size = 64);
// A stack of gold coins standing on its holder's origin, about `height` metres tall.
void AddCoinStack(Engine& e, GameObject* parent, float height);
// A picture of a few stacked gold coins on a clear background.
std::shared_ptr<Texture> CoinIcon(int size = 128);
// A warm gold button face, lighter at the top.
std::shared_ptr<Texture> ButtonFace(int width = 256, int height = 64);

}  // namespace breakable_art
}  // namespace smk
