// The measured driving table of the catalogue's cars, printed as Markdown (docs/vehicle.md):
//   build/bench/vehicle_figures [--quick] [--section handling|steps|drift|jump|ai]...
// Every figure is a run of the real car templates on Bullet at a fixed step (1/50 s unless the
// section says otherwise). --quick runs one step length and one car per section, for a look.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "figures/AiLapRuns.h"
#include "figures/DriftAndJumpRuns.h"
#include "figures/HandlingRuns.h"

namespace smk::figures {
namespace {

// Runs the driving measurements from the figures headers and prints them as Markdown tables, one
// function per section. main turns the arguments into a list of car names, a list of step lengths
// and a set of wanted sections, then calls the section printers in a fixed order. Each printer
// writes its heading and column row first, then runs the simulations car by car and prints a row
// as soon as its figures are ready. The printers share no state beyond this reference step, which
// the handling, jump and AI sections use throughout and the steps section takes as its basis for
// comparison.
constexpr double kReferenceStep = 1.0 / 50.0;

// Gathers one car's whole handling row. Some runs return a single figure that is stored here; the
// others take h by reference because they yield several figures at once. The skid pad is driven
// twice, once in each set-up, so the two grip columns can be compared.
Handling Measure(const std::string& car, double dt) {
    Handling h;
    h.zeroToHundred = ZeroToHundred(car, dt);
    TopSpeeds(car, dt, h);
    h.braking = Braking(car, dt);
    h.gripG = SkidPad(car, dt, SetupBehaviour::kGrip);
    h.driftModeG = SkidPad(car, dt, SetupBehaviour::kDrift);
    Flick(car, dt, h);
    HandbrakeTurn(car, dt, h);
    h.reverseTop = ReverseTop(car, dt);
    return h;
}

void PrintHandling(const std::vector<std::string>& cars) {
    std::printf("\n### Handling (1/50 s)\n\n");
    std::printf("| car | mass | 0-100 | top | nitro top | reverse | braking 100-0 | skid pad grip | skid pad drift "
                "| flick angle | flick path | handbrake turn 1.5 s | out of it |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& car : cars) {
        const Handling h = Measure(car, kReferenceStep);
        const float mass = TunedModel(car).blueprint.mass;
        std::printf("| %s | %.0f kg | %.2f s | %.0f km/h | %.0f km/h | %.0f km/h | %.1f m | %.2f g | %.2f g | %.0f° | %.0f° "
                    "| %.0f° | %s |\n",
                    car.c_str(), mass, h.zeroToHundred, h.topSpeed, h.nitroTop, h.reverseTop, h.braking, h.gripG,
                    h.driftModeG, h.flickAngle, h.flickPath, h.turnPath, h.turnSettled ? "settled" : "NOT settled");
        // Stdout is fully buffered when sent to a file or pipe, so without the flush finished rows
        // would stay unseen during the next car's long runs, and be lost if one of them crashed.
        std::fflush(stdout);
    }
}

// Does not use Measure: top speeds, reverse and the drift-mode skid pad are left out, so those
// fields stay unset here and must not be printed.
void PrintSteps(const std::vector<std::string>& cars, const std::vector<double>& steps) {
    std::printf("\n### The same at other steps (ratio to 1/50 s: 0-100, braking, flick angle, handbrake turn)\n\n");
    std::printf("| car | step | 0-100 | braking | skid pad grip | flick angle | flick path | handbrake turn | worst ratio |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& car : cars) {
        // The reference is driven once per car and kept for all its rows. It is needed even with
        // --quick, when 1/50 s is not among the steps.
        Handling ref;
        ref.zeroToHundred = ZeroToHundred(car, kReferenceStep);
        ref.braking = Braking(car, kReferenceStep);
        ref.gripG = SkidPad(car, kReferenceStep, SetupBehaviour::kGrip);
        Flick(car, kReferenceStep, ref);
        HandbrakeTurn(car, kReferenceStep, ref);
        for (double dt : steps) {
            Handling h;
            h.zeroToHundred = ZeroToHundred(car, dt);
            h.braking = Braking(car, dt);
            h.gripG = SkidPad(car, dt, SetupBehaviour::kGrip);
            Flick(car, dt, h);
            HandbrakeTurn(car, dt, h);
            // Relative difference in either direction: 5.5 s against a reference of 5.0 s gives
            // 0.1, shown as 10.0 %, and so does 4.5 s. A reference of zero or less counts as no
            // difference, which avoids dividing by zero. The flick path is printed but takes no
            // part in the worst ratio.
            auto off = [](double a, double b) { return b > 0.0 ? std::fabs(a / b - 1.0) : 0.0; };
            const double worst = std::max({off(h.zeroToHundred, ref.zeroToHundred), off(h.braking, ref.braking),
                                           off(h.gripG, ref.gripG), off(h.flickAngle, ref.flickAngle),
                                           off(h.turnPath, ref.turnPath)});
            std::printf("| %s | 1/%.0f s | %.2f s | %.1f m | %.2f g | %.0f° | %.0f° | %.0f° | %.1f %% |\n", car.c_str(),
                        1.0 / dt, h.zeroToHundred, h.braking, h.gripG, h.flickAngle, h.flickPath, h.turnPath,
                        100.0 * worst);
            std::fflush(stdout);
        }
    }
}

void PrintDrift(const std::vector<std::string>& cars, const std::vector<double>& steps) {
    std::printf("\n### Steady drift, drift mode, 50 m circle at 80 km/h (a 5 s window)\n\n");
    std::printf("| car | step | mean angle | min-max | mean radius | worst off | mean speed | held |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const std::string& car : cars) {
        for (double dt : steps) {
            const SteadyDrift r = DriftCircle(car, dt);
            std::printf("| %s | 1/%.0f s | %.0f° | %.0f-%.0f° | %.1f m | %.1f m | %.0f km/h | %s |\n", car.c_str(), 1.0 / dt,
                        r.meanAngle, r.minAngle, r.maxAngle, r.meanRadius, r.worstOff, r.meanSpeed, r.held ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
}

void PrintJump(const std::vector<std::string>& cars) {
    const MapRamp ramp = BiggestRamp();
    std::printf("\n### The map's biggest ramp (%.1f m high, %.1f m long) at top speed\n\n", ramp.height, ramp.length);
    std::printf("| car | take-off | air time | worst tilt in the air | on its wheels | put back |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const std::string& car : cars) {
        // The target speed is the limit in the tuned blueprint, not the top speed measured in the
        // handling section, so this section can run alone.
        const float top = TunedModel(car).blueprint.maxspeed;
        const Jump j = RampJump(car, kReferenceStep, ramp, top);
        std::printf("| %s | %.0f km/h | %.2f s | %.0f° | %s | %s |\n", car.c_str(), j.takeOff, j.airTime, j.worstTilt,
                    j.onWheels ? "yes" : "NO", j.putBack ? "yes" : "no");
        std::fflush(stdout);
    }
}

void PrintAi(const std::vector<std::string>& cars) {
    std::printf("\n### AI laps (3 laps each, 1/50 s)\n\n");
    std::printf("| car | route | laps | lap times | longest stop | re-targets | reversed out |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const std::string& car : cars) {
        for (const Route& route : Routes()) {
            const Laps l = DriveLaps(car, kReferenceStep, route);
            std::string times;
            // to_string writes six decimals and the cut keeps five characters without rounding:
            // 83.4567 becomes "83.45", 102.5 becomes "102.5".
            for (float t : l.lapTimes) times += (times.empty() ? "" : ", ") + std::to_string(t).substr(0, 5) + " s";
            std::printf("| %s | %s | %zu%s | %s | %.1f s | %d | %d |\n", car.c_str(), route.name.c_str(), l.lapTimes.size(),
                        l.completed ? "" : " (NOT completed)", times.c_str(), l.longestStop, l.retargets, l.reversals);
            std::fflush(stdout);
        }
    }
}

}  // namespace
}  // namespace smk::figures

int main(int argc, char** argv) {
    using namespace smk::figures;
    bool quick = false;
    std::set<std::string> sections;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        // The extra increment consumes the section's name, so it is not read as an option itself.
        // A trailing --section without a name is ignored.
        if (std::strcmp(argv[i], "--section") == 0 && i + 1 < argc) sections.insert(argv[++i]);
    }
    // An empty set means every section. The option may be repeated, and the order given does not
    // change the order printed.
    auto want = [&](const char* s) { return sections.empty() || sections.count(s) > 0; };
    std::vector<std::string> cars;
    for (const auto& m : smk::CarTemplates::Models()) cars.push_back(m.name);
    if (quick) cars.resize(1);
    std::vector<double> steps{1.0 / 120.0, 1.0 / 60.0, 1.0 / 50.0, 1.0 / 30.0};
    // Only the steps and drift sections read this list.
    if (quick) steps = {1.0 / 30.0};
    if (want("handling")) PrintHandling(cars);
    if (want("steps")) PrintSteps(cars, steps);
    if (want("drift")) PrintDrift(cars, steps);
    if (want("jump")) PrintJump(cars);
    if (want("ai")) PrintAi(cars);
    return 0;
}
