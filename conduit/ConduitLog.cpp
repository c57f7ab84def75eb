#include "conduit/ConduitLog.h"

#include "conduit/ConduitStrings.h"
#include "conduit/SyncRecord.h"
#include "platform/sync/HotSyncLog.h"

#include <cstdio>

namespace {
constexpr std::size_t kMessageRoom = 512;
} // namespace

CConduitLog::CConduitLog(const char* conduitName)
    : m_strName(conduitName ? std::string(conduitName).substr(0, 127) : std::string())
{
}

std::int32_t CConduitLog::Add(const char* text, int activity)
{
    return LogAddEntry(text, activity, 0);
}

std::int32_t CConduitLog::LogStart()
{
    Add("", 19);
    Add("", 20);
    return Add("", 19);
}

std::int32_t CConduitLog::LogEnd(bool failed)
{
    return Add(m_strName.c_str(), failed ? 21 : 20);
}

std::int32_t CConduitLog::LogHeader()
{
    if (LogHeaderShown() & 0xFFFF)
        return 0;
    return Add(("-- " + m_strName).c_str(), -1);
}

std::int32_t CConduitLog::AddWithTextAndCode(int message, const std::string& text, std::int32_t code, int activity)
{
    LogHeader();
    char line[kMessageRoom];
    std::snprintf(line, sizeof line, LoadMessage(message), text.c_str(), unsigned(code));
    return Add(line, activity);
}

std::int32_t CConduitLog::AddWithHex(int message, std::int32_t code, int activity)
{
    char line[kMessageRoom];
    std::snprintf(line, sizeof line, LoadMessage(message), FormatHex(code));
    return Add(line, activity);
}

std::int32_t CConduitLog::LogAddFailed(std::int32_t code, const CSyncRecord& record, bool handheld)
{
    return AddWithTextAndCode(handheld ? 3376 : 3375, DescribeRecord(record), code, handheld ? 9 : 13);
}

std::int32_t CConduitLog::LogReadFailed(std::int32_t code, const CSyncRecord& record, bool handheld)
{
    return AddWithTextAndCode(handheld ? 3378 : 3377, DescribeRecord(record), code, handheld ? 8 : -1);
}

std::int32_t CConduitLog::LogCreateFailed(std::int32_t code, const std::string& database, bool handheld)
{
    return AddWithTextAndCode(handheld ? 3374 : 3373, database, code, -1);
}

std::int32_t CConduitLog::LogPurgeFailed(std::int32_t code, bool handheld)
{
    return AddWithHex(handheld ? 3316 : 3363, code, handheld ? 10 : 22);
}

std::int32_t CConduitLog::LogSaveFailed(std::int32_t code)
{
    return AddWithHex(3364, code, 17);
}

std::int32_t CConduitLog::LogCloseFailed(std::int32_t code, bool handheld)
{
    return AddWithHex(handheld ? 3366 : 3367, code, handheld ? 22 : 17);
}

std::int32_t CConduitLog::LogResetFlagsFailed(std::int32_t code, bool handheld)
{
    return AddWithHex(handheld ? 3348 : 3365, code, handheld ? 18 : 22);
}

std::int32_t CConduitLog::LogDuplicated(const CSyncRecord& record)
{
    char line[kMessageRoom];
    std::snprintf(line, sizeof line, LoadMessage(3328), DescribeRecord(record).c_str());
    return Add(line, 0);
}

std::int32_t CConduitLog::LogModifiedAndDeleted(const CSyncRecord& record)
{
    char line[kMessageRoom];
    std::snprintf(line, sizeof line, LoadMessage(3334), DescribeRecord(record).c_str());
    return Add(line, 2);
}

std::int32_t CConduitLog::LogMessage(const std::string& text)
{
    LogHeader();
    return Add(text.substr(0, kMessageRoom - 1).c_str(), -1);
}

std::string CConduitLog::FormatDatabaseInfo(const char* name, std::uint32_t creator, std::uint32_t type,
                                            std::uint16_t flags, std::uint16_t version) const
{
    char creatorHex[16];
    std::snprintf(creatorHex, sizeof creatorHex, "%x", unsigned(creator));
    char text[kMessageRoom];
    if (m_bDetail)
        std::snprintf(text, sizeof text, LoadConduitString(3371), LogEscape(name ? name : "").c_str(), creatorHex, unsigned(type),
                      int(flags), int(version));
    else
        std::snprintf(text, sizeof text, LoadConduitString(3372), LogEscape(name ? name : "").c_str(), creatorHex);
    return text;
}

const std::string& CConduitLog::DescribeRecord(const CSyncRecord& record)
{
    m_strDescription = record.Describe();
    return m_strDescription;
}

const char* CConduitLog::LoadMessage(int id)
{
    const char* text = LoadConduitString(id);
    m_strMessage = text ? std::string(text).substr(0, kMessageRoom - 1) : std::string();
    return m_strMessage.c_str();
}

const char* CConduitLog::FormatHex(std::int32_t number)
{
    std::snprintf(m_szNumber, sizeof m_szNumber, "%x", unsigned(number));
    return m_szNumber;
}
