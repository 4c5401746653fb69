#pragma once

// What the benchmarks share: the median of several timed runs.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace zarno::bench {

// The median of `runs` runs, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace zarno::bench
