#pragma once
// An authored curve of a value over speed: keys in rising order, straight lines between them,
// the end values held beyond the ends.
#include <cstddef>
#include <utility>
#include <vector>

namespace smk {

struct SpeedCurve {
    std::vector<std::pair<float, float>> keys;  // (speed, value)

    float Evaluate(float at) const {
        if (keys.empty()) return 1.0f;
        if (at <= keys.front().first) return keys.front().second;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const auto& [x1, y1] = keys[i];
            if (at <= x1) {
                const auto& [x0, y0] = keys[i - 1];
                return x1 > x0 ? y0 + (y1 - y0) * (at - x0) / (x1 - x0) : y1;
            }
        }
        return keys.back().second;
    }
};

}  // namespace smk
