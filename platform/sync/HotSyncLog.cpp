#include "platform/sync/HotSyncLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
struct LogState {
    HotSyncLogSink sink;
    std::vector<HotSyncLogEntry> entries;
    bool headerShown = false;
};
LogState& TheLog()
{
    static LogState state;
    return state;
}
} // namespace

std::int32_t LogAddEntry(const char* text, int activity, int)
{
    HotSyncLogEntry entry{text ? text : "", activity};
    LogState& log = TheLog();
    if (entry.text.rfind("-- ", 0) == 0)
        log.headerShown = true;
    log.entries.push_back(entry);
    if (log.sink)
        log.sink(entry);
    return 0;
}

std::int32_t LogAddFormattedEntry(int activity, int timestamp, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return LogAddEntry(text, activity, timestamp);
}

std::string LogEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::uint16_t LogHeaderShown()
{
    return TheLog().headerShown ? 1 : 0;
}

void LogSetSink(HotSyncLogSink sink)
{
    TheLog().sink = std::move(sink);
}

void LogReset()
{
    TheLog().entries.clear();
    TheLog().headerShown = false;
}

const std::vector<HotSyncLogEntry>& LogEntries()
{
    return TheLog().entries;
}
