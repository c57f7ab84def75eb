#pragma once
// The HotSync log: the lines a conduit adds while it runs. The host installs a sink that shows
// them (tools/hotsync prints them); without one they are kept in memory for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HotSyncLogEntry {
    std::string text;
    int activity = -1;
};

// Adds one entry. Always 0.
std::int32_t LogAddEntry(const char* text, int activity, int timestamp);
// Adds one entry formatted by printf rules; the format is always a program constant.
std::int32_t LogAddFormattedEntry(int activity, int timestamp, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Nonzero once a conduit header line ("-- " and its name) has been added since the last reset,
// so a conduit names itself only once per HotSync.
std::uint16_t LogHeaderShown();
// Text from outside (a database or file name) as it may go into the log: control characters and
// the backslash become escapes ("\x1b", "\\"), so no such byte reaches a terminal raw and
// two different names never read alike.
std::string LogEscape(const std::string& text);

// --- The host's side ---
using HotSyncLogSink = std::function<void(const HotSyncLogEntry&)>;
void LogSetSink(HotSyncLogSink sink);
// Forgets the kept entries and the header mark.
void LogReset();
const std::vector<HotSyncLogEntry>& LogEntries();
