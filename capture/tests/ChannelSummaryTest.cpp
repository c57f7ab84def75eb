// The channel summaries the graphs draw long captures from, against reading every value.
#include "capture/CapDoc.h"
#include "capture/ChannelSummary.h"
#include "capture/TestSettingsProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {
// Values with many ties (a coarse RPM) and NaN in the float field.
std::vector<CDataPoint> Samples(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<CDataPoint> samples(count);
    for (CDataPoint& p : samples) {
        p.m_wRpm = static_cast<std::uint16_t>(1000 + random() % 8 * 500);
        p.m_fO2Front = random() % 50 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(random() % 100) / 100.0f;
        p.m_nAirTemp = static_cast<std::int32_t>(random() % 5) - 2;
    }
    return samples;
}

// What reading every value gives, with NaN as minus infinity and the earliest of equal values.
SValueExtremes EveryValue(CCapDoc& doc, int channel, int graph, std::int64_t from, std::int64_t to)
{
    SValueExtremes e;
    for (std::int64_t p = from; p < to; ++p) {
        double v = doc.GetValue(channel, graph, static_cast<int>(p));
        if (std::isnan(v))
            v = -std::numeric_limits<double>::infinity();
        if (p == from)
            e.first = v;
        e.last = v;
        if (e.lowestAt < 0 || v < e.lowest) {
            e.lowest = v;
            e.lowestAt = p;
        }
        if (e.highestAt < 0 || v > e.highest) {
            e.highest = v;
            e.highestAt = p;
        }
    }
    return e;
}

void ExpectSame(const SValueExtremes& a, const SValueExtremes& b, const char* what)
{
    EXPECT_EQ(a.first, b.first) << what;
    EXPECT_EQ(a.last, b.last) << what;
    EXPECT_EQ(a.lowest, b.lowest) << what;
    EXPECT_EQ(a.lowestAt, b.lowestAt) << what;
    EXPECT_EQ(a.highest, b.highest) << what;
    EXPECT_EQ(a.highestAt, b.highestAt) << what;
}

class ChannelSummaryTest : public testing::Test {
protected:
    CTestSettingsProvider settings;
    CScopedSettingsProvider installed{settings};
};

TEST_F(ChannelSummaryTest, AnyRunGivesTheExtremesOfEveryValueInIt)
{
    CCapDoc doc;
    doc.m_aDataPoints = Samples(5000, 1);
    std::mt19937 random(2);
    for (int channel : {2, 5, 15}) {
        for (int i = 0; i < 400; ++i) {
            const std::int64_t from = random() % 5000;
            const std::int64_t to = from + 1 + random() % (5000 - from);
            SValueExtremes summarised;
            ASSERT_TRUE(doc.GetValueExtremes(channel, 0, from, to, summarised));
            ExpectSame(summarised, EveryValue(doc, channel, 0, from, to), "run");
        }
    }
}

TEST_F(ChannelSummaryTest, FollowsSamplesAppendedAndReplaced)
{
    CCapDoc doc;
    SValueExtremes e;
    // A capture read anew arrives in an array of its own.
    for (std::size_t size : {1u, 15u, 16u, 17u, 100u, 1000u, 1031u, 200u}) {
        doc.m_aDataPoints = Samples(size, static_cast<unsigned>(size));
        ASSERT_TRUE(doc.GetValueExtremes(2, 0, 0, static_cast<std::int64_t>(size), e));
        ExpectSame(e, EveryValue(doc, 2, 0, 0, static_cast<std::int64_t>(size)), "replaced");
    }
    // Live samples arriving a few at a time, some within the reserved array.
    doc.m_aDataPoints.reserve(4000);
    for (int round = 0; round < 60; ++round) {
        const std::vector<CDataPoint> more = Samples(37, 100 + round);
        doc.m_aDataPoints.insert(doc.m_aDataPoints.end(), more.begin(), more.end());
        const auto size = static_cast<std::int64_t>(doc.m_aDataPoints.size());
        ASSERT_TRUE(doc.GetValueExtremes(2, 0, size / 3, size, e));
        ExpectSame(e, EveryValue(doc, 2, 0, size / 3, size), "appended");
    }
    // The last sample changed in place: the summary does not answer from the old value.
    doc.m_aDataPoints.back().m_wRpm = 65000;
    const auto size = static_cast<std::int64_t>(doc.m_aDataPoints.size());
    ASSERT_TRUE(doc.GetValueExtremes(2, 0, 0, size, e));
    EXPECT_EQ(e.highest, 65000.0);
    EXPECT_EQ(e.highestAt, size - 1);
}

TEST_F(ChannelSummaryTest, OverlaysAnswerAtTheirShiftAndPointsOutsideTheSamplesAreLeftToGetValue)
{
    CCapDoc doc;
    doc.m_aDataPoints = Samples(300, 3);
    doc.m_pNextOverlay = std::make_unique<CCapDoc>();
    doc.m_pNextOverlay->m_aDataPoints = Samples(200, 4);
    doc.m_pNextOverlay->m_nSampleShift = 50;
    SValueExtremes e;
    ASSERT_TRUE(doc.GetValueExtremes(2, 1, 60, 250, e));
    ExpectSame(e, EveryValue(doc, 2, 1, 60, 250), "overlay");

    const struct {
        int channel, graph;
        std::int64_t from, to;
    } refused[] = {
        {2, 1, 40, 100},  // before the overlay's first sample
        {2, 1, 60, 251},  // past its last
        {2, 2, 0, 10},    // past the chain
        {18, 0, 0, 100},  // a spare input follows the settings
        {26, 0, 0, 100},  // the dyno series
        {2, 0, 10, 10},   // no points
    };
    for (const auto& r : refused)
        EXPECT_FALSE(doc.GetValueExtremes(r.channel, r.graph, r.from, r.to, e)) << r.channel << " " << r.graph;
}
} // namespace
