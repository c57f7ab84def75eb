#include "capture/ChannelSummary.h"

#include "capture/LargePages.h"

namespace {
// Of equal values the earlier sample is the one kept, in whatever order the pieces come.
bool Lower(double value, std::int64_t at, double than, std::int64_t thanAt)
{
    return thanAt < 0 || value < than || (value == than && at < thanAt);
}

bool Higher(double value, std::int64_t at, double than, std::int64_t thanAt)
{
    return thanAt < 0 || value > than || (value == than && at < thanAt);
}
} // namespace

bool CChannelSummary::Extremes(const std::vector<CDataPoint>& samples, std::size_t from, std::size_t to,
                               SValueExtremes& extremes)
{
    Follow(samples);
    if (!m_bExact)
        return false;
    extremes = SValueExtremes();
    extremes.first = m_aValues[from];
    extremes.last = m_aValues[to - 1];
    const std::size_t firstBlock = (from + kBlockSamples - 1) / kBlockSamples;
    const std::size_t endBlock = to / kBlockSamples;
    if (firstBlock >= endBlock) {
        AddValues(from, to, extremes);
        return true;
    }
    AddValues(from, firstBlock * kBlockSamples, extremes);
    AddValues(endBlock * kBlockSamples, to, extremes);
    // The whole blocks: at each level the nodes up to the first and from the last whole group of
    // kFanOut, then the groups one level up.
    std::size_t left = firstBlock, right = endBlock;
    for (std::size_t level = 0; left < right; ++level) {
        const std::vector<SNode>& nodes = m_aLevels[level];
        if (left / kFanOut == (right - 1) / kFanOut || level + 1 == m_aLevels.size()) {
            for (std::size_t i = left; i < right; ++i)
                AddNode(nodes[i], extremes);
            break;
        }
        for (; left % kFanOut != 0; ++left)
            AddNode(nodes[left], extremes);
        for (; right % kFanOut != 0; --right)
            AddNode(nodes[right - 1], extremes);
        left /= kFanOut;
        right /= kFanOut;
    }
    return true;
}

void CChannelSummary::Follow(const std::vector<CDataPoint>& samples)
{
    // The same array, grown or not, as long as the last value taken still reads the same: live
    // samples are appended, and a capture read anew arrives in an array of its own.
    std::size_t taken = m_aValues.size();
    const bool sameArray = samples.data() == m_pSamples && samples.size() >= taken
        && (taken == 0 || static_cast<double>(m_aValues[taken - 1]) == Compared(m_valueOf(samples[taken - 1])));
    if (sameArray && samples.size() == taken)
        return;
    if (!sameArray) {
        m_aValues.clear();
        m_aLevels.clear();
        m_bExact = true;
        taken = 0;
        m_aValues.reserve(samples.size());
        AdviseLargePages(m_aValues.data(), m_aValues.capacity() * sizeof(float));
    }
    m_pSamples = samples.data();
    for (std::size_t i = taken; i < samples.size(); ++i) {
        const double value = Compared(m_valueOf(samples[i]));
        const auto held = static_cast<float>(value);
        m_bExact = m_bExact && static_cast<double>(held) == value;
        m_aValues.push_back(held);
    }
    Summarise(m_aLevels.empty() ? 0 : m_aLevels[0].size());
}

double CChannelSummary::Compared(double value)
{
    return value != value ? -std::numeric_limits<double>::infinity() : value;
}

void CChannelSummary::Summarise(std::size_t fromBlock)
{
    if (m_aLevels.empty())
        m_aLevels.emplace_back();
    std::vector<SNode>& blocks = m_aLevels[0];
    const std::size_t blockCount = m_aValues.size() / kBlockSamples;
    if (blocks.empty()) {
        blocks.reserve(m_aValues.capacity() / kBlockSamples);
        AdviseLargePages(blocks.data(), blocks.capacity() * sizeof(SNode));
    }
    blocks.resize(blockCount);
    for (std::size_t b = fromBlock; b < blockCount; ++b) {
        SValueExtremes e;
        AddValues(b * kBlockSamples, (b + 1) * kBlockSamples, e);
        blocks[b] = {static_cast<float>(e.lowest), static_cast<float>(e.highest), static_cast<std::uint32_t>(e.lowestAt),
                     static_cast<std::uint32_t>(e.highestAt)};
    }
    std::size_t level = 1;
    for (std::size_t from = fromBlock / kFanOut;; ++level, from /= kFanOut) {
        const std::size_t count = m_aLevels[level - 1].size() / kFanOut;
        if (count == 0)
            break;
        if (m_aLevels.size() == level)
            m_aLevels.emplace_back();
        const std::vector<SNode>& below = m_aLevels[level - 1];
        std::vector<SNode>& nodes = m_aLevels[level];
        nodes.resize(count);
        for (std::size_t i = from; i < count; ++i) {
            // The earlier node wins ties.
            SNode node = below[kFanOut * i];
            for (std::size_t k = 1; k < kFanOut; ++k) {
                const SNode& next = below[kFanOut * i + k];
                if (next.lowest < node.lowest) {
                    node.lowest = next.lowest;
                    node.lowestAt = next.lowestAt;
                }
                if (next.highest > node.highest) {
                    node.highest = next.highest;
                    node.highestAt = next.highestAt;
                }
            }
            nodes[i] = node;
        }
    }
    m_aLevels.resize(level);
}

void CChannelSummary::AddValues(std::size_t from, std::size_t to, SValueExtremes& into) const
{
    for (std::size_t i = from; i < to; ++i) {
        const double value = m_aValues[i];
        const auto at = static_cast<std::int64_t>(i);
        if (Lower(value, at, into.lowest, into.lowestAt)) {
            into.lowest = value;
            into.lowestAt = at;
        }
        if (Higher(value, at, into.highest, into.highestAt)) {
            into.highest = value;
            into.highestAt = at;
        }
    }
}

void CChannelSummary::AddNode(const SNode& node, SValueExtremes& into)
{
    if (Lower(node.lowest, node.lowestAt, into.lowest, into.lowestAt)) {
        into.lowest = node.lowest;
        into.lowestAt = node.lowestAt;
    }
    if (Higher(node.highest, node.highestAt, into.highest, into.highestAt)) {
        into.highest = node.highest;
        into.highestAt = node.highestAt;
    }
}
