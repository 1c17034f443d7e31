// What a breaking prop costs the frame it breaks in: the batch of a plaza's collectibles (the
// shipped money boards and flamingos) merged again without the one taken, against a frame in
// which nothing broke; the whole plaza as one cell and in the map's 30 m cells.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/BreakableBatch.h"
#include "content/BreakableProps.h"
#include "engine/core/Engine.h"
#include "engine/resources/Template.h"

namespace smk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Plaza {
    Engine engine{EngineOptions{1, false}};
    std::vector<GameObject*> collectibles;
    BreakableBatch* batch = nullptr;

    Plaza(int count, float cell) {
        BreakableProps::Kit kit(engine);
        GameObject* container = engine.CreateObject("CollectiblesContainer");
        for (int i = 0; i < count; ++i) {
            const auto& what = i % 11 == 10 ? kit.flamingo : kit.moneyBoard;
            const Vector3 at{static_cast<float>(i % 10) * 6.0f, 0.0f, static_cast<float>(i / 10) * 6.0f};
            collectibles.push_back(what->Instantiate(engine, at, Quaternion::identity, container));
        }
        batch = container->AddComponent<BreakableBatch>();
        batch->GatherFrom = container;
        batch->cellSize = cell;
        engine.Step(2, kFrame);
    }
};

void BM_FrameWithNothingBroken(benchmark::State& state) {
    Plaza p(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    for (auto _ : state) p.engine.Step(1, kFrame);
    state.counters["rebuilds"] = p.batch->rebuilds();
}

void BM_FrameInWhichOneBroke(benchmark::State& state) {
    Plaza p(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    size_t i = 0;
    for (auto _ : state) {
        // One collectible gone, the next frame it is back: every frame merges the batch again.
        GameObject* g = p.collectibles[i % p.collectibles.size()];
        const bool hide = g->activeSelf();
        g->SetActive(!hide);
        p.engine.Step(1, kFrame);
        if (!hide) ++i;
    }
    state.counters["rebuilds"] = p.batch->rebuilds();
    state.counters["meshes"] = p.batch->meshes();
    state.counters["vertices"] = p.batch->vertexCount();
    state.counters["members"] = p.batch->members();
    state.counters["shown"] = p.batch->shown();
    state.counters["cells"] = p.batch->cells();
}

// 110 collectibles 6 m apart over a plaza of about 60 m, in one cell or in the map's cells of 30 m.
BENCHMARK(BM_FrameWithNothingBroken)->Args({110, 0})->Args({110, 30})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameInWhichOneBroke)->Args({110, 0})->Args({110, 30})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace smk
