#pragma once
// Scatters collectibles over a square of the map once, when the scene starts: a hundred tries for
// a money board, then ten for a flamingo, each a ray straight down from a random point of the
// square at the spawner's height. Only ground marked with a CollectibleSurfaceType of `All` takes
// one, stood upright on the surface; anything else wastes the try.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/physics/LayerMask.h"

namespace smk {

class Template;

class MisteryBoxSpawner : public Component {
public:
    static constexpr int kMoneyBoardAttempts = 100;
    static constexpr int kFlamingoAttempts = 10;

    std::shared_ptr<Template> MoneyBoard;
    std::shared_ptr<Template> Flamingo;
    Ref<GameObject> CollectiblesContainer;
    float Radious = 0.0f;  // half the side of the square
    LayerMask rayMask = LayerMask::Everything();
    // The places are drawn from the spawner's own generator, so the game's random sequence is
    // the same with or without collectibles on the map.
    std::uint64_t Seed = Random::kDefaultSeed;

    void Start() override;

    int spawned() const { return spawned_; }

private:
    void Attempts(const std::shared_ptr<Template>& what, int count);
    int spawned_ = 0;
    Random random_;
};

}  // namespace smk
