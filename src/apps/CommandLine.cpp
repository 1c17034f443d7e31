/*
 * Turns the argument list into a CommandLine, one option at a time from left to right. Options
 * with a value take the argument after them, and the numeric ones are checked before they are
 * stored. The first problem fills error and ends the parse, so callers must look at error before
 * using the other fields, which keep whatever was set up to then. When an option is repeated, the
 * last one wins.
 */
#include "apps/CommandLine.h"

#include <cstdlib>

namespace smk {

namespace {
// Frames, widths and heights beyond this are typing mistakes, not requests.
constexpr long kMaxWholeOption = 1000000;
}  // namespace

const char* CommandLine::Usage() {
    return "usage: smokeline [--headless] [--script FILE] [--store PATH] [--seed N] [--settings PATH] "
           "[--assets DIR]\n"
           "                 [--frames N] [--screenshot FILE] [--windowed | --fullscreen] [--width W] [--height H]\n"
           "  --headless       run without a window (the default when there is no display)\n"
           "  --script FILE    run a script (see docs/scripting.md) and exit with its result; with a window\n"
           "                   the scripted frames are drawn as they run\n"
           "  --frames N       draw N frames of the first scene, then exit\n"
           "  --screenshot FILE  save the last frame drawn as a PNG picture\n"
           "  --windowed       play in a window (the default)\n"
           "  --fullscreen     play full screen\n"
           "  --width W, --height H  the window's size in pixels\n"
           "  --store PATH     saved-state file to use (':memory:' for none)\n"
           "  --seed N         seed of the random generator\n"
           "  --settings PATH  settings file overriding the shipped defaults\n"
           "  --assets DIR     folder of the game's assets\n"
           "  --scene NAME     start at this scene (name or build index) instead of the boot scene\n"
           "  --quality LEVEL  graphics quality: low, medium or high (default: chosen from the graphics device)\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    // Takes the next argument, whatever it looks like, and moves i onto it so the loop does not
    // read it as an option. "--script --headless" therefore makes "--headless" the script's name.
    auto value = [&](size_t& i, std::string& out) {
        if (i + 1 >= args.size()) {
            c.error = args[i] + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size() && c.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--script") {
            // The result can be ignored here: a missing value sets error, which ends the loop.
            value(i, c.script);
        } else if (a == "--screenshot") {
            value(i, c.screenshot);
        } else if (a == "--windowed") {
            c.fullScreen = false;
        } else if (a == "--fullscreen") {
            c.fullScreen = true;
        } else if (a == "--frames" || a == "--width" || a == "--height") {
            if (!value(i, v)) break;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // *end is not the terminator when anything follows the digits, as in 12x. A number too
            // large for long comes back as LONG_MAX or LONG_MIN, which the range tests reject.
            if (v.empty() || *end != '\0' || n <= 0 || n > kMaxWholeOption) {
                // a still refers to the option itself, although value has moved i on to the
                // number.
                c.error = a + " needs a whole number above 0, not '" + v + "'";
            } else if (a == "--frames") {
                c.frames = static_cast<int>(n);
            } else {
                (a == "--width" ? c.width : c.height) = static_cast<int>(n);
            }
        } else if (a == "--store") {
            value(i, c.store);
        } else if (a == "--settings") {
            value(i, c.settings);
        } else if (a == "--assets") {
            value(i, c.assets);
        } else if (a == "--scene") {
            value(i, c.scene);
        } else if (a == "--quality") {
            value(i, c.quality);
        } else if (a == "--seed") {
            if (!value(i, v)) break;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the result, so -1 would become
            // 18446744073709551615 without the sign test. An empty value would parse as 0, which
            // is a valid seed, hence its own test.
            if (v.empty() || *end != '\0' || v[0] == '-') {
                c.error = "--seed needs a whole number, not '" + v + "'";
            } else {
                c.seed = n;
            }
        } else {
            c.error = "unknown option '" + a + "'";
        }
    }
    return c;
}

}  // namespace smk
