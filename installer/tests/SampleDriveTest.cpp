#include "installer/dist/SampleDrive.h"

#include "capture/DragAnalysisDoc.h"
#include "capture/DynoAnalysisDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The sample is the first capture a new user opens: its analyses must read like a real car's.

TEST(SampleDrive, DragAnalysisFindsAQuarterMileRunAsFastAsTheSpeedometerSays)
{
    const std::vector<CDataPoint> samples = SampleDrive();
    CDragAnalysisDoc drag;
    drag.SetData(samples, 0);
    ASSERT_EQ(drag.FindStart(0.0), CDragAnalysisDoc::StartResult::Found);
    // The car leaves the line at 5 s; the counter's first pulse comes a moment later.
    EXPECT_GT(drag.GetStartTime(), 4.5);
    EXPECT_LT(drag.GetStartTime(), 5.5);

    const double sixtyFeet = drag.GetTimeToDistance(60.0);
    EXPECT_GT(sixtyFeet, 1.5);
    EXPECT_LT(sixtyFeet, 2.6);
    const double quarter = drag.GetTimeToDistance(1320.0);
    EXPECT_GT(quarter, 10.5);
    EXPECT_LT(quarter, 14.5);
    const double trap = drag.GetSpeedAt(quarter);
    EXPECT_GT(trap, 95.0);
    EXPECT_LT(trap, 130.0);
}

TEST(SampleDrive, DistanceCounterAgreesWithTheSpeedAtEverySample)
{
    const std::vector<CDataPoint> samples = SampleDrive();
    CDragAnalysisDoc drag;
    drag.SetData(samples, 0);
    const std::vector<double>& speeds = drag.GetSpeeds();
    ASSERT_EQ(speeds.size(), samples.size());
    double fastest = 0.0;
    // The counter is smoothed over half a second: compare where the speed changes slowly.
    for (std::size_t i = 12; i + 12 < samples.size(); ++i) {
        const double shown = samples[i].m_wSpeed;
        if (std::abs(shown - samples[i - 6].m_wSpeed) > 6 || std::abs(shown - samples[i + 6].m_wSpeed) > 6)
            continue;
        EXPECT_NEAR(speeds[i], shown, 3.0) << "sample " << i;
        fastest = std::max(fastest, shown);
    }
    EXPECT_GT(fastest, 100.0);
}

TEST(SampleDrive, DynoPullInSecondGearGivesATunedEnginesPower)
{
    const std::vector<CDataPoint> samples = SampleDrive();
    // Second gear: from the first shift (RPM falls under full throttle) to the next.
    std::vector<std::size_t> shifts;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i].m_wLoad == 4 && samples[i - 1].m_wLoad == 4 && samples[i].m_wRpm + 500 < samples[i - 1].m_wRpm)
            shifts.push_back(i);
    ASSERT_GE(shifts.size(), 2u);

    CDynoAnalysisDoc dyno;
    dyno.SetData(samples, 0);
    dyno.SetTimes(shifts[0] / 25.0, shifts[1] / 25.0);
    dyno.m_dGearRatio = 1.684 * 4.929;  // the default car type's second gear
    dyno.m_nVehicleWeight = 3350;
    dyno.m_nRpmSmoothing = 12;
    dyno.Calculate();
    EXPECT_GT(dyno.GetMaxHp(), 220.0);
    EXPECT_LT(dyno.GetMaxHp(), 380.0);
    EXPECT_GT(dyno.GetMaxTorque(), 220.0);
    EXPECT_LT(dyno.GetMaxTorque(), 360.0);
}

} // namespace
