// Per-frame cost of the engine's component loop: N components, each with an Update and a timed
// routine waiting on game time (re-arming every 0.25 s), at 60 frames per second.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace smk {
namespace {

class Busy : public Component {
public:
    float accumulated = 0.f;
    int wakes = 0;
    void Start() override { StartRoutine(Tick()); }
    void Update() override { accumulated += engine().time().deltaTime(); }

private:
    Routine Tick() {
        for (;;) {
            co_await WaitForSeconds(0.25);
            ++wakes;
        }
    }
};

void BM_FrameWithComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine({1, false});
    for (int i = 0; i < count; ++i) engine.CreateObject("Obj")->AddComponent<Busy>();
    engine.Step(2, 1.0 / 60);  // Start and the first waits
    for (auto _ : state) engine.Frame(1.0 / 60);
    // Seconds per component-frame (shown in ns): the figure the goal is stated in.
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace smk
