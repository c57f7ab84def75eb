#pragma once
// Time and sample index of a capture. A capture counts 25 samples a second wherever a time is
// derived from an index; the other way round, one rule turns a time into an index everywhere,
// so that a time shown as text and typed back lands on the same sample.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

constexpr double kSamplesPerSecond = 25.0;
constexpr double kSecondsPerSample = 1.0 / kSamplesPerSecond;

// floor(t x 25 + 1e-6); a non-finite or negative time gives -1, a huge one saturates.
inline std::int64_t SampleIndexFromTime(double seconds)
{
    if (!std::isfinite(seconds))
        return -1;
    const double index = std::floor(seconds * kSamplesPerSecond + 1e-6);
    if (index < 0.0)
        return -1;
    if (index >= static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2))
        return std::numeric_limits<std::int64_t>::max() / 2;
    return static_cast<std::int64_t>(index);
}

inline double TimeFromSampleIndex(std::int64_t index)
{
    return static_cast<double>(index) * kSecondsPerSample;
}

// The most points a graph view is asked to show across: its count is an int, which the view
// makes odd by adding one to an even count.
constexpr int kMaxVisiblePoints = std::numeric_limits<std::int32_t>::max() - 1;

// The points a plot time in whole seconds covers, 25 a second, worked out in 64 bits: a plot
// time of no seconds or fewer covers none, a longer one than a view can show fills a view.
inline int PointsInPlotTime(int seconds)
{
    const std::int64_t points = std::int64_t{seconds} * static_cast<std::int64_t>(kSamplesPerSecond);
    return static_cast<int>(std::clamp<std::int64_t>(points, 0, kMaxVisiblePoints));
}
