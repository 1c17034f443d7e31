#pragma once
// A real window with an OpenGL context for the renderer's tests, and picture helpers. Without an
// X or Wayland display SDL's off-screen driver (EGL on Mesa) still gives one; where no window
// opens at all the tests skip themselves, unless SMK_REQUIRE_DISPLAY=1 says a display was
// promised (the suite's run under a virtual X server), where a missing window is a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/SdlWindow.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/resources/Texture.h"

// Mesa's software renderer and SDL's D-Bus helper keep some allocations for the life of the process
// and unload their modules before the leak check runs, so their frames cannot be named in a
// suppression: leak checking is off in the window tests (every other sanitizer check stays on).
// Each test executable includes this header from its one source file.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace smk::testing {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

struct GlTestWindow {
    std::unique_ptr<SdlWindow> window;
    std::string error;
    GlTestWindow() {
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.title = "Smokeline renderer test";
        window = SdlWindow::Open(o, error);
    }
    static bool Required() {
        const char* v = std::getenv("SMK_REQUIRE_DISPLAY");
        return v && std::string(v) == "1";
    }
};

#define SMK_REQUIRE_WINDOW(w)                                         \
    do {                                                              \
        if (!(w).window) {                                            \
            if (::smk::testing::GlTestWindow::Required()) FAIL() << (w).error; \
            GTEST_SKIP() << "no window here: " << (w).error;          \
        }                                                             \
    } while (0)

inline float Luma(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Variance of the picture's brightness (0 for a single flat colour).
inline double LumaVariance(const Texture& t) {
    double sum = 0, sq = 0;
    const int n = t.width() * t.height();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const double l = Luma(t.GetPixel(x, y));
            sum += l;
            sq += l * l;
        }
    const double mean = sum / n;
    return sq / n - mean * mean;
}

// The share of pixels in `region` (pixels, origin top-left as the picture's rows) whose colour
// differs between the two pictures by more than `threshold` on some channel.
inline double ChangedShare(const Texture& a, const Texture& b, const Rect& region, float threshold = 0.08f) {
    int changed = 0, total = 0;
    for (int y = static_cast<int>(region.y); y < static_cast<int>(region.yMax()); ++y)
        for (int x = static_cast<int>(region.x); x < static_cast<int>(region.xMax()); ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            const float d = std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
            if (d > threshold) ++changed;
            ++total;
        }
    return total ? static_cast<double>(changed) / total : 0.0;
}

// The mean colour of a region.
inline Color MeanColor(const Texture& t, const Rect& region) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = static_cast<int>(region.y); y < static_cast<int>(region.yMax()); ++y)
        for (int x = static_cast<int>(region.x); x < static_cast<int>(region.xMax()); ++x) {
            sum = sum + t.GetPixel(x, y);
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

}  // namespace smk::testing
