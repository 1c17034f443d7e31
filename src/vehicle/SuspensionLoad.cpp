#include "vehicle/SuspensionLoad.h"

#include <array>
#include <cmath>

namespace smk::SuspensionLoad {

namespace {

using Row = std::array<double, 3>;

// Solves the 3 × 3 system m · x = b by Cramer's rule; false when it is singular.
bool Solve3(const std::array<Row, 3>& m, const Row& b, Row& x) {
    auto det = [](const std::array<Row, 3>& a) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (std::fabs(d) < 1e-12) return false;
    for (int c = 0; c < 3; ++c) {
        std::array<Row, 3> mc = m;
        for (int r = 0; r < 3; ++r) mc[r][c] = b[r];
        x[c] = det(mc) / d;
    }
    return true;
}

}  // namespace

std::vector<float> SprungMasses(const std::vector<Vector3>& wheels, float totalMass) {
    const size_t n = wheels.size();
    std::vector<float> out(n, 0.0f);
    if (n == 0) return out;
    const double even = static_cast<double>(totalMass) / static_cast<double>(n);
    // Rows of the balance: total mass, moment about the long axis, moment about the cross axis.
    std::array<Row, 3> aat{};
    Row residual{static_cast<double>(totalMass), 0.0, 0.0};
    for (const Vector3& w : wheels) {
        const Row a{1.0, w.x, w.z};
        for (int r = 0; r < 3; ++r) {
            residual[r] -= a[r] * even;
            for (int c = 0; c < 3; ++c) aat[r][c] += a[r] * a[c];
        }
    }
    Row lambda{};
    // Wheels in a line (one or two wheels, or a single axle) cannot balance both moments: keep even.
    if (!Solve3(aat, residual, lambda)) lambda = {0.0, 0.0, 0.0};
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double m = even + lambda[0] + lambda[1] * wheels[i].x + lambda[2] * wheels[i].z;
        out[i] = m > 0.0 ? static_cast<float>(m) : 0.0f;
        sum += out[i];
    }
    if (sum > 0.0) {
        for (float& m : out) m = static_cast<float>(m * totalMass / sum);
    }
    return out;
}

}  // namespace smk::SuspensionLoad
