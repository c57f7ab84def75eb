// Writes the sample capture of the distribution: the made-up drive of SampleDrive.h, through
// the capture library's own writer.
#include "capture/CaptureStream.h"
#include "installer/dist/SampleDrive.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_capture OUTPUT.kcd\n");
        return 2;
    }
    const std::vector<CDataPoint> aPoints = SampleDrive();

    CNotesArray notes;
    notes.Add("Date", "Saturday, June 14, 2003");
    notes.Add("Time", "10:42 AM");
    notes.Add("Driver", "Sample");
    notes.Add("Track", "Made-up test road");
    notes.Add("Comments", "A sample capture: idle at the line, a full-throttle quarter-mile run through four gears, a lift and a cruise.");

    CMainUnit mainUnit;
    for (std::size_t i = 0; i < mainUnit.m_wFuelMap.size(); ++i) {
        mainUnit.m_wFuelMap[i] = static_cast<std::int16_t>(i % 4 == 0 ? 6 : 0);
        mainUnit.m_wTimingMap[i] = static_cast<std::int16_t>(i % 4 == 0 ? -2 : 0);
    }

    std::string strError;
    if (!SaveCaptureFile(argv[1], 1, aPoints, notes, mainUnit, strError)) {
        std::fprintf(stderr, "make_sample_capture: %s\n", strError.c_str());
        return 1;
    }
    return 0;
}
