/*
 * Collects per-frame times, draw calls and pass times, and reduces them to percentiles, means and
 * a text summary. Add and AddPasses feed separate counters, so pass means divide by their own
 * frame count. Reset clears both and takes a new processor time baseline, which CpuMsPerFrame
 * measures from. The memory figures are read from /proc on request and are independent of the
 * collected frames.
 */
#include "desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace smk {

namespace {
constexpr double kKilobytesPerMegabyte = 1024.0;

// Takes its values by copy, so sorting leaves the recorded frame order alone.
template <typename T>
T NearestRank(std::vector<T> values, double share) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    // Ranks count from 1: half of 4 values is rank 2, index 1, and 0.95 of 10 rounds up to rank
    // 10, index 9. A share of 0 is raised to rank 1 below, so the subtraction cannot wrap.
    const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size()));
    const size_t index = static_cast<size_t>(std::max(1.0, rank)) - 1;
    return values[std::min(index, values.size() - 1)];
}

// Finds the line that starts with the field name and converts its kilobytes; 51200 gives 50. A
// missing file or field gives 0.
double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::istringstream in(line.substr(key.size()));
        double kb = 0;
        in >> kb;
        return kb / kKilobytesPerMegabyte;
    }
    return 0.0;
}
}  // namespace

void FrameStats::Add(double frameMs, int drawCalls) {
    frameMs_.push_back(frameMs);
    drawCalls_.push_back(drawCalls);
}

void FrameStats::Reset() {
    frameMs_.clear();
    drawCalls_.clear();
    passSum_.fill(0.0);
    passFrames_ = 0;
    cpuAtReset_ = ProcessCpuMs();
}

double FrameStats::CpuMsPerFrame() const {
    return frameMs_.empty() ? 0.0 : (ProcessCpuMs() - cpuAtReset_) / static_cast<double>(frameMs_.size());
}

void FrameStats::AddPasses(const RenderStats& stats) {
    for (size_t i = 0; i < passSum_.size(); ++i) passSum_[i] += stats.passMs[i];
    ++passFrames_;
}

std::string FrameStats::PassSummary() const {
    // The order must match the indices of RenderStats::passMs.
    static constexpr const char* kNames[RenderStats::kPassCount] = {"shadow", "probes", "cameras", "stretch", "ui"};
    std::ostringstream out;
    out.precision(3);
    for (size_t i = 0; i < passSum_.size(); ++i)
        out << (i ? " " : "") << kNames[i] << "=" << (passFrames_ ? passSum_[i] / passFrames_ : 0.0);
    return out.str();
}

double FrameStats::FramePercentileMs(double share) const { return NearestRank(frameMs_, share); }

int FrameStats::MedianDrawCalls() const { return NearestRank(drawCalls_, 0.5); }

int FrameStats::MaxDrawCalls() const {
    return drawCalls_.empty() ? 0 : *std::max_element(drawCalls_.begin(), drawCalls_.end());
}

double ProcessCpuMs() {
    rusage use{};
    if (getrusage(RUSAGE_SELF, &use) != 0) return 0.0;
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }
double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }

}  // namespace smk
