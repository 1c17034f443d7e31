#pragma once
// What a saved picture shows, counted, so a test of the drawn game can tell a real frame from a
// blank one: how many colours it holds, how much of it is lit, and how much the commonest colour
// covers. A black screen, a clear colour or a fade that never lifted all fail these.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace smk::picture {

struct Stats {
    int width = 0;
    int height = 0;
    std::size_t colours = 0;    // distinct RGB values
    double litShare = 0.0;      // pixels with a channel above kDarkLevel
    double commonestShare = 0.0;
};

struct Limits {
    std::size_t minColours = 32;
    double minLitShare = 0.5;
    double maxCommonestShare = 0.9;
};

// Channel values at or below this read as black (a screen's black is rarely exactly 0).
inline constexpr int kDarkLevel = 16;

// `pixels` holds width * height pixels of `channels` bytes each (the first three are RGB).
inline Stats Count(const std::uint8_t* pixels, int width, int height, int channels) {
    Stats s;
    s.width = width;
    s.height = height;
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (total == 0 || channels < 3) return s;
    std::unordered_map<std::uint32_t, std::size_t> seen;
    std::size_t lit = 0;
    std::size_t commonest = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint8_t* p = pixels + i * static_cast<std::size_t>(channels);
        const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        const std::size_t n = ++seen[rgb];
        if (n > commonest) commonest = n;
        if (p[0] > kDarkLevel || p[1] > kDarkLevel || p[2] > kDarkLevel) ++lit;
    }
    s.colours = seen.size();
    s.litShare = static_cast<double>(lit) / static_cast<double>(total);
    s.commonestShare = static_cast<double>(commonest) / static_cast<double>(total);
    return s;
}

// Empty when the picture passes, else what is wrong with it.
inline std::string Fault(const Stats& s, const Limits& limits) {
    if (s.width <= 0 || s.height <= 0) return "the picture is empty";
    if (s.colours < limits.minColours)
        return "only " + std::to_string(s.colours) + " colours (at least " + std::to_string(limits.minColours) + ")";
    if (s.litShare < limits.minLitShare)
        return "only " + std::to_string(s.litShare) + " of it is lit (at least " + std::to_string(limits.minLitShare) + ")";
    if (s.commonestShare > limits.maxCommonestShare)
        return "one colour covers " + std::to_string(s.commonestShare) + " of it (at most " +
               std::to_string(limits.maxCommonestShare) + ")";
    return {};
}

}  // namespace smk::picture
