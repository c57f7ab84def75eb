#include "platform/sync/PdbDatabase.h"

#include <algorithm>

namespace {
std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint16_t((b[at] << 8) | b[at + 1]);
}
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    Put16(b, std::uint16_t(v >> 16));
    Put16(b, std::uint16_t(v));
}

// Where each data block starts, as the header and record list give it, with its end once known.
struct Block {
    std::uint32_t begin;
    std::size_t owner; // record index, or kAppInfo / kSortInfo
};
constexpr std::size_t kAppInfo = static_cast<std::size_t>(-1);
constexpr std::size_t kSortInfo = static_cast<std::size_t>(-2);
} // namespace

bool CPdbDatabase::ParseHeader(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (bytes.size() < kHeaderSize) {
        error = "the file is shorter than a database header";
        return false;
    }
    if (bytes.size() > kMaxFileSize) {
        error = "the file is too large for a handheld database";
        return false;
    }
    const auto nameEnd = std::find(bytes.begin(), bytes.begin() + 32, std::uint8_t(0));
    if (nameEnd == bytes.begin() + 32) {
        error = "the database name is not terminated";
        return false;
    }
    m_strName.assign(bytes.begin(), nameEnd);
    m_wAttributes = Get16(bytes, 32);
    m_wVersion = Get16(bytes, 34);
    m_dwCreationDate = Get32(bytes, 36);
    m_dwModificationDate = Get32(bytes, 40);
    m_dwBackupDate = Get32(bytes, 44);
    m_dwModificationNumber = Get32(bytes, 48);
    m_dwType = Get32(bytes, 60);
    m_dwCreator = Get32(bytes, 64);
    m_dwUniqueIdSeed = Get32(bytes, 68);
    m_appInfo.clear();
    m_sortInfo.clear();
    m_records.clear();
    return true;
}

bool CPdbDatabase::Parse(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (!ParseHeader(bytes, error))
        return false;
    if (Get32(bytes, 72) != 0) {
        error = "chained record lists are not supported";
        return false;
    }
    const std::size_t count = Get16(bytes, 76);
    const std::size_t entrySize = IsResourceDatabase() ? 10 : 8;
    const std::size_t listEnd = kHeaderSize + count * entrySize;
    if (listEnd > bytes.size()) {
        error = "record list runs past the end of the file";
        return false;
    }

    std::vector<Block> blocks;
    const std::uint32_t appInfo = Get32(bytes, 52);
    const std::uint32_t sortInfo = Get32(bytes, 56);
    if (appInfo != 0)
        blocks.push_back({appInfo, kAppInfo});
    if (sortInfo != 0)
        blocks.push_back({sortInfo, kSortInfo});
    m_records.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * entrySize;
        CPdbRecord& record = m_records[i];
        std::uint32_t offset = 0;
        if (IsResourceDatabase()) {
            record.m_dwResType = Get32(bytes, at);
            record.m_dwId = Get16(bytes, at + 4);
            offset = Get32(bytes, at + 6);
        } else {
            offset = Get32(bytes, at);
            record.m_attributes = bytes[at + 4];
            record.m_dwId = (std::uint32_t(bytes[at + 5]) << 16) | (std::uint32_t(bytes[at + 6]) << 8) | bytes[at + 7];
        }
        blocks.push_back({offset, i});
    }
    for (const Block& block : blocks) {
        if (block.begin < listEnd || block.begin > bytes.size()) {
            error = "a data offset lies outside the file's data area";
            return false;
        }
    }
    // Each block runs to the next block that starts after it, or to the end of the file. Blocks
    // must not overlap, so the offsets in file order must not go backwards.
    std::vector<Block> ordered = blocks;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Block& a, const Block& b) { return a.begin < b.begin; });
    const auto inListOrder = [&] {
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].begin != ordered[i].begin)
                return false;
        return true;
    };
    if (!inListOrder()) {
        error = "data blocks are not in the order of the record list";
        return false;
    }
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const std::size_t begin = ordered[i].begin;
        const std::size_t end = i + 1 < ordered.size() ? ordered[i + 1].begin : bytes.size();
        std::vector<std::uint8_t> data(bytes.begin() + std::ptrdiff_t(begin), bytes.begin() + std::ptrdiff_t(end));
        if (ordered[i].owner == kAppInfo)
            m_appInfo = std::move(data);
        else if (ordered[i].owner == kSortInfo)
            m_sortInfo = std::move(data);
        else
            m_records[ordered[i].owner].m_data = std::move(data);
    }
    return true;
}

std::vector<std::uint8_t> CPdbDatabase::Serialize() const
{
    const bool resources = IsResourceDatabase();
    const std::size_t count = std::min(m_records.size(), kMaxRecords);
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> name(32, 0);
    std::copy_n(m_strName.begin(), std::min<std::size_t>(m_strName.size(), 31), name.begin());
    out.insert(out.end(), name.begin(), name.end());
    Put16(out, m_wAttributes);
    Put16(out, m_wVersion);
    Put32(out, m_dwCreationDate);
    Put32(out, m_dwModificationDate);
    Put32(out, m_dwBackupDate);
    Put32(out, m_dwModificationNumber);

    std::uint32_t cursor = std::uint32_t(kHeaderSize + count * (resources ? 10 : 8) + 2);
    const std::uint32_t appInfo = m_appInfo.empty() ? 0 : cursor;
    cursor += std::uint32_t(m_appInfo.size());
    const std::uint32_t sortInfo = m_sortInfo.empty() ? 0 : cursor;
    cursor += std::uint32_t(m_sortInfo.size());
    Put32(out, appInfo);
    Put32(out, sortInfo);
    Put32(out, m_dwType);
    Put32(out, m_dwCreator);
    Put32(out, m_dwUniqueIdSeed);
    Put32(out, 0);
    Put16(out, std::uint16_t(count));
    for (std::size_t i = 0; i < count; ++i) {
        const CPdbRecord& record = m_records[i];
        if (resources) {
            Put32(out, record.m_dwResType);
            Put16(out, std::uint16_t(record.m_dwId));
            Put32(out, cursor);
        } else {
            Put32(out, cursor);
            out.push_back(record.m_attributes);
            out.push_back(std::uint8_t(record.m_dwId >> 16));
            out.push_back(std::uint8_t(record.m_dwId >> 8));
            out.push_back(std::uint8_t(record.m_dwId));
        }
        cursor += std::uint32_t(record.m_data.size());
    }
    Put16(out, 0); // the customary gap after the list
    out.insert(out.end(), m_appInfo.begin(), m_appInfo.end());
    out.insert(out.end(), m_sortInfo.begin(), m_sortInfo.end());
    for (std::size_t i = 0; i < count; ++i)
        out.insert(out.end(), m_records[i].m_data.begin(), m_records[i].m_data.end());
    return out;
}
