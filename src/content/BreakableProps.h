#pragma once
// The kinds of breakable prop the map is dressed with, and the kit that builds them: each prop
// with its collider, its break type and what it breaks into, its look handed to a batch (or, for
// the loose ones that move once hit, its own renderers), and the two collectibles the spawners
// scatter over the town's plazas.
#include <memory>
#include <string>

#include "engine/math/Vector3.h"

namespace smk {

class BreakableBatch;
class Engine;
class GameObject;
class Material;
class Mesh;
class Model;
class Template;

enum class PropKind { Cone, Crate, Fence, Sign, Barrel, ExplosiveBarrel, Carton };

namespace BreakableProps {

inline constexpr float kPiecesLifetime = 6.0f;     // s the pieces lie about
inline constexpr float kBlastRadius = 9.0f;        // m
inline constexpr float kBlastForce = 260.0f;       // N s at the blast's heart
inline constexpr float kLooseBarrelMass = 30.0f;   // kg
inline constexpr float kLooseSignMass = 18.0f;     // kg
inline constexpr int kMoneyBoardPoints = 250;
inline constexpr int kFlamingoPoints = 1000;

class Kit {
public:
    explicit Kit(Engine& engine);
    // A prop standing at `at` turned `yaw` degrees; a batched look joins `batch`.
    GameObject* Make(PropKind kind, const Vector3& at, float yaw, GameObject* parent, BreakableBatch* batch);
    std::shared_ptr<Template> moneyBoard, flamingo;
    struct Looks;

private:
    GameObject* Batched(PropKind kind, const Vector3& at, float yaw, GameObject* parent, BreakableBatch* batch);
    GameObject* Loose(PropKind kind, const Vector3& at, float yaw, GameObject* parent, BreakableBatch* batch);
    Engine& e_;
    std::shared_ptr<Looks> looks_;
};

}  // namespace BreakableProps
}  // namespace smk
