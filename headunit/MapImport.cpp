#include "headunit/MapImport.h"

#include "capture/CaptureStream.h"
#include "headunit/MapResample.h"

#include <algorithm>

namespace {
// A map file is outside input: its words go to the engine computer when the page applies them,
// so they get the grid's limits first. Counts the cells in use that had to be clamped.
int ClampMap(std::array<std::int16_t, CMainUnit::kMapWords>& map, std::uint32_t nCellsInUse, int nLimit)
{
    int nClamped = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::int16_t clamped = static_cast<std::int16_t>(std::clamp<int>(map[i], -nLimit, nLimit));
        if (clamped != map[i] && i < nCellsInUse)
            ++nClamped;
        map[i] = clamped;
    }
    return nClamped;
}

// The tuning parameters that "Import Other Parameters" copies. Not copied: the identity block
// with the firmware version, the map geometry, the injector scale (files do not carry it) and
// the capability words.
void CopyOtherParameters(const CMainUnit& from, CMainUnit& to)
{
    to.m_wSerialNumber = from.m_wSerialNumber;
    to.m_wMasClampHigh = from.m_wMasClampHigh;
    to.m_wInputCamType = from.m_wInputCamType;
    to.m_wOutputCamType = from.m_wOutputCamType;
    to.m_wForceMasBypass = from.m_wForceMasBypass;
    to.m_wForceCamBypass = from.m_wForceCamBypass;
    to.m_wStockInjectorCc = from.m_wStockInjectorCc;
    to.m_wCurrentInjectorCc = from.m_wCurrentInjectorCc;
    to.m_wLowMedSwitch = from.m_wLowMedSwitch;
    to.m_wMedHighSwitch = from.m_wMedHighSwitch;
    to.m_wIdleSmoothing = from.m_wIdleSmoothing;
    to.m_wDecelSmoothing = from.m_wDecelSmoothing;
    to.m_wMasClampLow = from.m_wMasClampLow;
    to.m_wAnalogOut = from.m_wAnalogOut;
    to.m_wMasTranslation = from.m_wMasTranslation;
    to.m_wKnockSensorType = from.m_wKnockSensorType;
    to.m_wKnockDisplay = from.m_wKnockDisplay;
    to.m_wKnockThreshold = from.m_wKnockThreshold;
    to.m_wKnockAddFuel = from.m_wKnockAddFuel;
    to.m_wKnockRetard = from.m_wKnockRetard;
}
} // namespace

MapImportResult ImportFromMainUnit(const CMainUnit& source, const MapImportRequest& request, CMainUnit& target)
{
    MapImportResult result;
    CMainUnit file = source;  // resampled in the file's copy, as the file's record
    if (request.bFuel) {
        ResampleMap(file.m_wFuelMap, file.m_nFuelMapSize, target.m_nFuelMapSize);
        result.nFuelCellsClamped = ClampMap(file.m_wFuelMap, target.m_nFuelMapSize, kFuelCellLimit);
        target.m_wFuelMap = file.m_wFuelMap;
        result.bFuelImported = true;
    }
    if (request.bTiming) {
        ResampleMap(file.m_wTimingMap, file.m_nTimingMapSize, target.m_nTimingMapSize);
        result.nTimingCellsClamped = ClampMap(file.m_wTimingMap, target.m_nTimingMapSize, kTimingCellLimit);
        target.m_wTimingMap = file.m_wTimingMap;
        result.bTimingImported = true;
    }
    // A record without the tuning parameters reads its upper MAS clamp as 0.
    if (request.bOther && file.m_wMasClampHigh != 0) {
        CopyOtherParameters(file, target);
        result.bOtherImported = true;
    }
    return result;
}

bool ImportFromFile(const std::string& path, const MapImportRequest& request, CMainUnit& target,
                    MapImportResult& result, std::string& error)
{
    std::uint32_t format = 0;
    std::vector<CDataPoint> samples;
    CNotesArray notes;
    CMainUnit source;
    if (!LoadCaptureFile(path, format, samples, notes, source, error))
        return false;
    result = ImportFromMainUnit(source, request, target);
    return true;
}
