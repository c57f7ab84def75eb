#include "installer/dist/SampleDrive.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kSamplesPerSecond = 25;
constexpr int kSeconds = 30;
constexpr int kStepsPerSample = 10;  // the car is integrated finer than it is sampled
constexpr double kStep = 1.0 / (kSamplesPerSecond * kStepsPerSample);

constexpr double kLaunchAt = 5.0;  // seconds: the run leaves the line
constexpr double kLiftAt = 19.0;   // seconds: the driver lifts, well past the quarter mile
constexpr double kCruiseMph = 70.0;
constexpr double kLiftMphPerSecond = 8.0;

// The car: the dyno view's default car type ("95-99 AWD M/T") on its default 215/55 R16 tyres.
constexpr double kFinalDrive = 4.929;
constexpr std::array<double, 4> kGears{3.083, 1.684, 1.115, 0.833};
const double kTyreRadiusFeet = 16.0 / 12.0 / 2.0 + 0.55 * (215.0 * 0.03937007874015748 / 12.0);
constexpr double kWeightPounds = 3350.0;
constexpr double kSlugs = kWeightPounds / 32.17;
constexpr double kDrivetrainEfficiency = 0.85;
constexpr double kGripPounds = 0.85 * kWeightPounds;  // all four wheels, good tarmac
constexpr double kDragPerFps2 = 0.5 * 0.00238 * 7.0;  // air density x drag area
constexpr double kRollingPounds = 0.015 * kWeightPounds;

constexpr double kIdleRpm = 850.0;
constexpr double kLaunchRpm = 4000.0;  // held on the clutch until the gear catches up
constexpr double kShiftRpm = 7000.0;
constexpr double kFpsPerMph = 5280.0 / 3600.0;
constexpr double kPulsesPerMile = 4100.0;

// Full-throttle torque of the tuned engine, lb-ft: 300 at 4500 RPM.
double EngineTorque(double rpm)
{
    return std::max(0.0, 300.0 - 0.000012 * (rpm - 4500.0) * (rpm - 4500.0));
}

double EngineRpmPerMph(int gear)
{
    const double wheelRpmPerMph = kFpsPerMph * 60.0 / (2.0 * M_PI * kTyreRadiusFeet);
    return wheelRpmPerMph * kGears[static_cast<std::size_t>(gear)] * kFinalDrive;
}

struct CCar {
    double mph = 0.0;
    double miles = 0.0;
    int gear = 0;
    double rpm = kIdleRpm;
    int load = 0;   // 0 Idle, 1 Low, 2 Medium, 4 WOT
    double tps = 0.45;

    void Step(double t)
    {
        if (t < kLaunchAt) {
            rpm = kIdleRpm;
            load = 0;
            tps = 0.45;
        } else if (t < kLiftAt) {
            FullThrottle();
        } else {
            Lift();
        }
        miles += mph * kStep / 3600.0;
    }

    void FullThrottle()
    {
        load = 4;
        tps = 4.5;
        if (mph * EngineRpmPerMph(gear) >= kShiftRpm && gear + 1 < static_cast<int>(kGears.size()))
            ++gear;
        rpm = std::max(kLaunchRpm, mph * EngineRpmPerMph(gear));
        const double ratio = kGears[static_cast<std::size_t>(gear)] * kFinalDrive;
        double drive = EngineTorque(rpm) * ratio * kDrivetrainEfficiency / kTyreRadiusFeet;
        if (rpm >= kShiftRpm)
            drive = 0.0;  // the limiter in top gear
        drive = std::min(drive, kGripPounds);
        const double fps = mph * kFpsPerMph;
        const double accel = (drive - kDragPerFps2 * fps * fps - kRollingPounds) / kSlugs;
        mph = std::max(0.0, mph + accel * kStep / kFpsPerMph);
    }

    void Lift()
    {
        mph = std::max(kCruiseMph, mph - kLiftMphPerSecond * kStep);
        load = mph > kCruiseMph ? 1 : 2;
        tps = mph > kCruiseMph ? 0.5 : 1.4;
        rpm = mph * EngineRpmPerMph(gear);
    }
};

CDataPoint Sample(int index, const CCar& car)
{
    const double t = static_cast<double>(index) / kSamplesPerSecond;
    const bool wot = car.load == 4;
    const double rpm = car.load == 2 ? car.rpm + 40.0 * std::sin(t) : car.rpm;
    CDataPoint point;
    point.m_fTime = static_cast<float>(t);
    point.m_wTicks = static_cast<std::uint16_t>((static_cast<long>(index) * 25000) & 0xFFFF);
    point.m_wRpm = static_cast<std::uint16_t>(std::lround(rpm));
    point.m_fTps = static_cast<float>(car.tps);
    point.m_wLoad = static_cast<std::uint16_t>(car.load);
    point.m_wSpeed = static_cast<std::uint16_t>(std::lround(car.mph));
    point.m_wSpeedPulses = static_cast<std::uint16_t>(static_cast<long>(std::floor(car.miles * kPulsesPerMile)) & 0xFFFF);
    point.m_wMasFreqIn = static_cast<std::uint16_t>(rpm * (wot ? 0.38 : 0.12));
    point.m_nFuelAdjust = static_cast<std::int16_t>(wot ? 6 : 0);
    point.m_wMasFreqOut = static_cast<std::uint16_t>(point.m_wMasFreqIn * (100 + point.m_nFuelAdjust) / 100);
    point.m_nTimingAdjust = static_cast<std::int16_t>(wot ? -2 : 0);
    point.m_nTiming = static_cast<std::int16_t>(wot ? 18 : 28);
    point.m_fO2Front = static_cast<float>(wot ? 0.88 : 0.45 + 0.4 * std::sin(t * 6.0));
    point.m_fO2Rear = 0.6f;
    point.m_nAirTemp = 78 + static_cast<int>(t / 10.0);
    point.m_nCoolantTemp = 188 + static_cast<int>(t / 6.0);
    point.m_fBoost = static_cast<float>(wot ? std::clamp((rpm - 2500.0) / 150.0, 0.0, 18.0) : -10.0);
    point.m_fInjPulseWidth = static_cast<float>(wot ? 9.5 : 2.6);
    point.m_wInjDutyCycle = static_cast<std::uint16_t>(std::min(95.0, rpm * point.m_fInjPulseWidth / 1200.0));
    point.m_fKnock = static_cast<float>(wot ? 0.9 : 0.3);
    point.m_wSpare0 = 512;
    point.m_wSpare1 = 300;
    point.m_wSpare2 = 410;
    return point;
}

}  // namespace

std::vector<CDataPoint> SampleDrive()
{
    std::vector<CDataPoint> points;
    CCar car;
    for (int i = 0; i < kSamplesPerSecond * kSeconds; ++i) {
        points.push_back(Sample(i, car));
        for (int step = 0; step < kStepsPerSample; ++step)
            car.Step((i * kStepsPerSample + step) * kStep);
    }
    return points;
}
