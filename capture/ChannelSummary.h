#pragma once
// The first, lowest, highest and last value of one channel over any run of a capture's samples,
// in a time that does not grow with the capture, so that a graph of a whole long capture is
// drawn from about as much work as one of an hour. Values are kept as the graph compares them:
// NaN counts as minus infinity, and of equal values the earliest is the one found.
//
// The summary holds the channel's values side by side (as floats: every summarised channel is a
// float or a 16-bit field; a channel with a value a float cannot hold exactly is not summarised)
// and a pyramid over blocks of them: level 0 holds the extremes of each block of kBlockSamples
// values, each level above the extremes of kFanOut nodes of the one below. A run is answered
// from fewer than kFanOut nodes a level on either side, side by side in memory, plus the values
// of its two partial blocks: a handful of cache lines whatever its length.
//
// The summary follows the samples it was last asked about: samples appended are summarised when
// next asked, other changes (samples replaced, removed, or a different array) rebuild it.
#include "capture/DataPoint.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

struct SValueExtremes {
    double first = 0.0;
    double lowest = std::numeric_limits<double>::infinity();
    std::int64_t lowestAt = -1; // a sample index
    double highest = -std::numeric_limits<double>::infinity();
    std::int64_t highestAt = -1;
    double last = 0.0;
};

class CChannelSummary {
public:
    static constexpr std::size_t kBlockSamples = 16;
    static constexpr std::size_t kFanOut = 8;

    using ValueOf = double (*)(const CDataPoint&);

    explicit CChannelSummary(ValueOf valueOf) : m_valueOf(valueOf) {}

    // The extremes of samples[from, to), from < to <= samples.size(); false when the channel's
    // values cannot be summarised exactly.
    bool Extremes(const std::vector<CDataPoint>& samples, std::size_t from, std::size_t to, SValueExtremes& extremes);

private:
    struct SNode {
        float lowest;
        float highest;
        std::uint32_t lowestAt; // within the capture, for the earliest-of-equal rule
        std::uint32_t highestAt;
    };

    // The value as the graph compares it.
    static double Compared(double value);
    void Follow(const std::vector<CDataPoint>& samples);
    void Summarise(std::size_t fromBlock);
    void AddValues(std::size_t from, std::size_t to, SValueExtremes& into) const;
    static void AddNode(const SNode& node, SValueExtremes& into);

    ValueOf m_valueOf;
    // The values as compared; false once one could not be held exactly.
    std::vector<float> m_aValues;
    bool m_bExact = true;
    // m_aLevels[k][i] summarises values [i, i + 1) x kBlockSamples x kFanOut^k; only whole
    // blocks and whole groups.
    std::vector<std::vector<SNode>> m_aLevels;
    // The array the values were taken from, to notice a different one.
    const CDataPoint* m_pSamples = nullptr;
};
