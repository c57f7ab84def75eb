#pragma once
// Importing maps and tuning parameters into the head-unit record being edited, from a map file
// or a captured-data file (both the captured-data stream). The whole file is read first; nothing
// reaches the target unless it read completely. A map saved for a head unit with the other RPM
// resolution is resampled on the way (MapResample.h).
#include "capture/MainUnit.h"

#include <string>

// The limits of a map cell, the same for typed and imported values: fuel in percent, timing in
// degrees.
constexpr int kFuelCellLimit = 50;
constexpr int kTimingCellLimit = 15;

struct MapImportRequest {
    bool bFuel = false;
    bool bTiming = false;
    bool bOther = false;
};

struct MapImportResult {
    bool bFuelImported = false;
    bool bTimingImported = false;
    // False also when the file's record carries no tuning parameters (its upper MAS clamp is 0).
    bool bOtherImported = false;
    // Cells in use that the file held outside the limits and that were clamped to them.
    int nFuelCellsClamped = 0;
    int nTimingCellsClamped = 0;
};

// Copies what the request asks for from source (a record read from a file) into target; the
// maps' cells arrive clamped to their limits.
MapImportResult ImportFromMainUnit(const CMainUnit& source, const MapImportRequest& request, CMainUnit& target);

// Reads the file and imports from its configuration record. False, with the reason in error and
// the target untouched, when the file cannot be read as the stream.
bool ImportFromFile(const std::string& path, const MapImportRequest& request, CMainUnit& target,
                    MapImportResult& result, std::string& error);
