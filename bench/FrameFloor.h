#pragma once

// The floor that frame times are compared with: copying the bytes of one frame
// at the phone's 720x1280. Frame benchmarks report x_floor, their time per
// iteration as a multiple of it, measured in the same run, so that figures from
// a busy (shared) machine still compare.

#include <QSize>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace frame_floor {

inline constexpr QSize kScreen(720, 1280);
inline constexpr std::size_t kFrameBytes = std::size_t(720) * 1280 * 4;

struct FrameCopy {
    std::vector<unsigned char> from = std::vector<unsigned char>(kFrameBytes, 0x7f);
    std::vector<unsigned char> to = std::vector<unsigned char>(kFrameBytes, 0);
    void run()
    {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

// Seconds per frame copy, measured now: the median of a few batches, so that
// a burst of other work on the machine does not move it.
inline double measureSeconds()
{
    FrameCopy copy;
    constexpr int kBatches = 9, kCopies = 200;
    std::vector<double> batches;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCopies; ++i)
            copy.run();
        batches.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCopies);
    }
    std::nth_element(batches.begin(), batches.begin() + kBatches / 2, batches.end());
    return batches[kBatches / 2];
}

// Reports x_floor: the benchmark's own time per iteration (real time, paused
// parts left out) over the floor measured right after it.
inline void reportRatio(benchmark::State& state)
{
    state.counters["x_floor"]
        = benchmark::Counter(measureSeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace frame_floor
