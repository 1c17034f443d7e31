#pragma once
// What the frames of a run cost, for the measured runs and the scripts that check them: every
// frame's wall time (from one presented frame to the next, so the game's update, drawing and the
// swap all count) and its draw calls, read back as median and 95th percentile.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "desktop/RendererSettings.h"

namespace smk {

// Processor milliseconds this process has used so far, all threads, user and system.
double ProcessCpuMs();

class FrameStats {
public:
    void Add(double frameMs, int drawCalls);
    void Reset();
    size_t frames() const { return frameMs_.size(); }
    // The value below which `share` (0..1) of the frames fall, nearest rank; 0 with no frames.
    double FramePercentileMs(double share) const;
    double MedianFrameMs() const { return FramePercentileMs(0.5); }
    double P95FrameMs() const { return FramePercentileMs(0.95); }
    int MedianDrawCalls() const;
    int MaxDrawCalls() const;
    // Processor time of the whole process (every thread: the game, the driver and a CPU
    // rasterizer's workers) per counted frame since the last reset. Unlike the wall time it
    // hardly moves with what else the machine runs, so it compares builds on a loaded machine.
    double CpuMsPerFrame() const;
    // Mean milliseconds per frame of each timed render pass (see RenderStats::passMs).
    void AddPasses(const RenderStats& stats);
    std::string PassSummary() const;

private:
    std::vector<double> frameMs_;
    std::vector<int> drawCalls_;
    std::array<double, RenderStats::kPassCount> passSum_{};
    int passFrames_ = 0;
    double cpuAtReset_ = ProcessCpuMs();
};

// This process's memory as the system counts it, in megabytes (0 where /proc is missing).
double ResidentMegabytes();
double PeakResidentMegabytes();

}  // namespace smk
