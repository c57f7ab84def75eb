#include "capture/Archive.h"

#include "capture/LittleEndian.h"
#include "platform/files/SafeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file sink flushes in pieces of this size; big enough that a write call costs nothing per byte.
constexpr std::size_t kFileChunk = 1 << 20;
// A file source reads blocks of this size: big enough that a read call costs little per byte,
// small enough to stay in the processor's cache while its records are decoded.
constexpr std::size_t kReadBlock = 1 << 17;
constexpr std::uint16_t kLongCount = 0xFFFF;
constexpr std::uint8_t kLongString = 0xFF;
constexpr std::uint16_t kLongerString = 0xFFFF;

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}
} // namespace

CArchive::CArchive() = default;

CArchive::CArchive(CSafeFileWriter& file)
    : m_pFile(&file)
{
    m_aBuffer.resize(kFileChunk);
}

CArchive::CArchive(const void* data, std::size_t size)
    : m_bStoring(false)
    , m_pCur(static_cast<const std::uint8_t*>(data))
    , m_pEnd(static_cast<const std::uint8_t*>(data) + size)
{
}

CArchive::CArchive(std::vector<std::uint8_t> bytes)
    : m_bStoring(false)
    , m_aOwned(std::move(bytes))
    , m_pCur(m_aOwned.data())
    , m_pEnd(m_aOwned.data() + m_aOwned.size())
{
}

// The open file of a loading archive.
class CArchive::CFileSource {
public:
    CFileSource(int fd, std::string path)
        : m_nFd(fd)
        , m_strPath(std::move(path))
    {
    }
    ~CFileSource() { ::close(m_nFd); }
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;

    // Up to size bytes into data; 0 at the end of the file.
    std::size_t Read(std::uint8_t* data, std::size_t size)
    {
        for (;;) {
            const ssize_t got = ::read(m_nFd, data, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw CArchiveException(SystemError("cannot read " + m_strPath));
        }
    }

private:
    int m_nFd;
    std::string m_strPath;
};

CArchive::~CArchive() = default;
CArchive::CArchive(CArchive&&) noexcept = default;
CArchive& CArchive::operator=(CArchive&&) noexcept = default;

CArchive CArchive::FromFile(const std::string& path)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw CArchiveException(SystemError("cannot open " + path));
    auto source = std::make_unique<CFileSource>(fd, path);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw CArchiveException(SystemError("cannot read " + path));
    if (!S_ISREG(info.st_mode))
        throw CArchiveException("cannot read " + path + ": not a regular file");
    CArchive ar(nullptr, 0);
    ar.m_pFileSource = std::move(source);
    // The size when opened bounds the load: a file that shrinks meanwhile reads as cut short.
    ar.m_nFileUnread = static_cast<std::size_t>(info.st_size);
    return ar;
}

void CArchive::Refill(std::size_t size)
{
    const std::size_t buffered = BytesBuffered();
    if (size > BytesRemaining())
        throw CArchiveException("cut short");
    // Keep what is left at the front of a buffer large enough for the request, then fill the rest.
    if (m_aOwned.size() < size) {
        std::vector<std::uint8_t> larger(std::max(size, kReadBlock));
        if (buffered > 0)
            std::memcpy(larger.data(), m_pCur, buffered);
        m_aOwned.swap(larger);
    } else if (buffered > 0) {
        std::memmove(m_aOwned.data(), m_pCur, buffered);
    }
    std::size_t filled = buffered;
    while (filled < size) {
        const std::size_t wanted = std::min(m_aOwned.size() - filled, m_nFileUnread);
        const std::size_t got = m_pFileSource->Read(m_aOwned.data() + filled, wanted);
        if (got == 0) {
            m_nFileUnread = 0;
            m_pCur = m_aOwned.data();
            m_pEnd = m_pCur + filled;
            throw CArchiveException("cut short");
        }
        filled += got;
        m_nFileUnread -= got;
    }
    m_pCur = m_aOwned.data();
    m_pEnd = m_pCur + filled;
}

bool CArchive::PeekU32(std::uint32_t& value)
{
    RequireLoading();
    if (BytesRemaining() < 4)
        return false;
    if (BytesBuffered() < 4)
        Refill(4);
    const std::uint8_t* p = m_pCur;
    value = LittleEndian::GetU32(p);
    return true;
}

void CArchive::RequireStoring() const
{
    if (!m_bStoring)
        throw CArchiveException("archive is loading, not storing");
}

void CArchive::RequireLoading() const
{
    if (m_bStoring)
        throw CArchiveException("archive is storing, not loading");
}

void CArchive::Grow(std::size_t size)
{
    RequireStoring();
    if (m_pFile != nullptr) {
        Flush();
        if (m_aBuffer.size() < size)
            m_aBuffer.resize(size);
        return;
    }
    m_aBuffer.resize(std::max(m_nUsed + size, m_aBuffer.size() * 2));
}

void CArchive::Reserve(std::size_t size)
{
    RequireStoring();
    if (m_pFile == nullptr && m_aBuffer.size() - m_nUsed < size)
        m_aBuffer.resize(m_nUsed + size);
}

void CArchive::Flush()
{
    RequireStoring();
    if (m_pFile == nullptr || m_nUsed == 0)
        return;
    if (!m_pFile->Write(m_aBuffer.data(), m_nUsed))
        throw CArchiveException("write failed: " + m_pFile->Error());
    m_nUsed = 0;
}

std::vector<std::uint8_t> CArchive::TakeBuffer()
{
    RequireStoring();
    m_aBuffer.resize(m_nUsed);
    m_nUsed = 0;
    return std::move(m_aBuffer);
}

void CArchive::WriteU8(std::uint8_t value)
{
    *Append(1) = value;
}

void CArchive::WriteU16(std::uint16_t value)
{
    LittleEndian::PutU16(Append(2), value);
}

void CArchive::WriteU32(std::uint32_t value)
{
    LittleEndian::PutU32(Append(4), value);
}

void CArchive::WriteI32(std::int32_t value)
{
    LittleEndian::PutI32(Append(4), value);
}

void CArchive::WriteF32(float value)
{
    LittleEndian::PutF32(Append(4), value);
}

void CArchive::WriteBytes(const void* data, std::size_t size)
{
    if (size > 0)
        std::memcpy(Append(size), data, size);
}

void CArchive::WriteCount(std::size_t count)
{
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw CArchiveException("count " + std::to_string(count) + " is too large to store");
    if (count < kLongCount) {
        WriteU16(static_cast<std::uint16_t>(count));
        return;
    }
    WriteU16(kLongCount);
    WriteU32(static_cast<std::uint32_t>(count));
}

void CArchive::WriteString(const std::string& text)
{
    const std::size_t length = text.size();
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw CArchiveException("text of " + std::to_string(length) + " bytes is too long to store");
    if (length < kLongString) {
        WriteU8(static_cast<std::uint8_t>(length));
    } else if (length < kLongerString - 1) {
        WriteU8(kLongString);
        WriteU16(static_cast<std::uint16_t>(length));
    } else {
        WriteU8(kLongString);
        WriteU16(kLongerString);
        WriteU32(static_cast<std::uint32_t>(length));
    }
    WriteBytes(text.data(), length);
}

void CArchive::WriteTextArray(const std::vector<std::string>& texts)
{
    WriteCount(texts.size());
    for (const std::string& text : texts)
        WriteString(text);
}

std::uint8_t CArchive::ReadU8()
{
    RequireLoading();
    return *Consume(1);
}

std::uint16_t CArchive::ReadU16()
{
    RequireLoading();
    const std::uint8_t* p = Consume(2);
    return LittleEndian::GetU16(p);
}

std::uint32_t CArchive::ReadU32()
{
    RequireLoading();
    const std::uint8_t* p = Consume(4);
    return LittleEndian::GetU32(p);
}

std::int32_t CArchive::ReadI32()
{
    return static_cast<std::int32_t>(ReadU32());
}

float CArchive::ReadF32()
{
    RequireLoading();
    const std::uint8_t* p = Consume(4);
    return LittleEndian::GetF32(p);
}

std::size_t CArchive::ReadCount(std::size_t minBytesEach)
{
    std::size_t count = ReadU16();
    if (count == kLongCount)
        count = ReadU32();
    if (minBytesEach > 0 && count > BytesRemaining() / minBytesEach)
        throw CArchiveException("count " + std::to_string(count) + " exceeds the " +
                                std::to_string(BytesRemaining()) + " bytes left");
    return count;
}

std::string CArchive::ReadString()
{
    std::size_t length = ReadU8();
    if (length == kLongString) {
        length = ReadU16();
        if (length == kLongerString)
            length = ReadU32();
    }
    if (length > BytesRemaining())
        throw CArchiveException("text length " + std::to_string(length) + " exceeds the " +
                                std::to_string(BytesRemaining()) + " bytes left");
    const char* text = reinterpret_cast<const char*>(Consume(length));
    return std::string(text, length);
}

std::vector<std::string> CArchive::ReadTextArray()
{
    // Every STRING takes at least its one-byte length.
    const std::size_t count = ReadCount(1);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            texts.push_back(ReadString());
        } catch (const CArchiveException& e) {
            throw CArchiveException("text " + std::to_string(i + 1) + " of " + std::to_string(count) +
                                    ": " + e.what());
        }
    }
    return texts;
}
