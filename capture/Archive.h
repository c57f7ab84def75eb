#pragma once
// Our archive: stores numbers and texts into a byte sink (a growable memory buffer, or a file
// through CSafeFileWriter) or loads them from a bounded run of bytes (memory, or a file read in
// blocks, so a load holds one block of the file at a time and never a copy of all of it). Every number is little-endian. Besides the plain numbers it knows the two shared forms
// of our files: COUNT (an element count) and STRING (a length-prefixed 8-bit text), and a TEXT
// ARRAY built from them.
//
// Loading never trusts the bytes: a count or a length is checked against the bytes that remain
// before anything is allocated for it, and every failure throws CArchiveException with a message
// saying what was cut short or impossible. Callers add which record it was (see CaptureStream).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CSafeFileWriter;

class CArchiveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CArchive {
public:
    // Storing into a growable memory buffer (Data(), Size(), TakeBuffer()).
    CArchive();
    // Storing through an open file writer. Call Flush() when done, then the writer's Commit().
    explicit CArchive(CSafeFileWriter& file);
    // Loading from bytes that the caller keeps alive while the archive is in use.
    CArchive(const void* data, std::size_t size);
    // Loading from bytes that the archive keeps.
    explicit CArchive(std::vector<std::uint8_t> bytes);
    // Loading a file, which is read block by block as the load consumes it. Only a regular file
    // is read: it is opened without blocking, so a named pipe or a device is refused at once
    // instead of waiting for a writer. Throws CArchiveException when it cannot be read.
    static CArchive FromFile(const std::string& path);

    ~CArchive();
    CArchive(CArchive&&) noexcept;
    CArchive& operator=(CArchive&&) noexcept;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    // --- storing
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value);
    void WriteF32(float value);
    void WriteBytes(const void* data, std::size_t size);
    // Below 65535 a u16; from 65535 on the u16 0xFFFF and the count as a u32.
    void WriteCount(std::size_t count);
    // A u8 length below 255; else 0xFF and a u16 below 65534; else 0xFF, 0xFFFF and a u32.
    void WriteString(const std::string& text);
    void WriteTextArray(const std::vector<std::string>& texts);
    // Room for size bytes at the end of what is stored, to be filled by the caller at once.
    std::uint8_t* Append(std::size_t size);
    // A hint that about size more bytes will be stored (memory sink only).
    void Reserve(std::size_t size);
    // Hands what is buffered to the file writer; throws when the writer fails. No-op in memory.
    void Flush();

    // The bytes stored so far in a memory sink.
    const std::uint8_t* Data() const { return m_aBuffer.data(); }
    std::size_t Size() const { return m_nUsed; }
    std::vector<std::uint8_t> TakeBuffer();

    // --- loading
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    float ReadF32();
    // A COUNT of elements that take at least minBytesEach bytes apiece; a count that the bytes
    // left cannot hold fails before the caller allocates anything for it.
    std::size_t ReadCount(std::size_t minBytesEach);
    std::string ReadString();
    std::vector<std::string> ReadTextArray();
    // The next size bytes, which the caller decodes in place before it consumes more; fails with
    // "cut short" when fewer remain.
    const std::uint8_t* Consume(std::size_t size);
    // The next four bytes as a u32 without consuming them; false when fewer remain.
    bool PeekU32(std::uint32_t& value);
    std::size_t BytesRemaining() const { return BytesBuffered() + m_nFileUnread; }

private:
    class CFileSource;

    void RequireStoring() const;
    void RequireLoading() const;
    void Grow(std::size_t size);
    std::size_t BytesBuffered() const { return static_cast<std::size_t>(m_pEnd - m_pCur); }
    // Brings at least size bytes of the file into the buffer; throws when the file has fewer.
    void Refill(std::size_t size);

    bool m_bStoring = true;
    // Storing: m_aBuffer holds m_nUsed bytes; with a file it is flushed whenever it fills.
    std::vector<std::uint8_t> m_aBuffer;
    std::size_t m_nUsed = 0;
    CSafeFileWriter* m_pFile = nullptr;
    // Loading: [m_pCur, m_pEnd) is what is buffered, within m_aOwned when the archive keeps the
    // bytes; from a file, m_nFileUnread more bytes follow in the file.
    std::vector<std::uint8_t> m_aOwned;
    const std::uint8_t* m_pCur = nullptr;
    const std::uint8_t* m_pEnd = nullptr;
    std::unique_ptr<CFileSource> m_pFileSource;
    std::size_t m_nFileUnread = 0;
};

// Inline so that records decode without a call per field.
inline std::uint8_t* CArchive::Append(std::size_t size)
{
    if (m_aBuffer.size() - m_nUsed < size)
        Grow(size);
    std::uint8_t* p = m_aBuffer.data() + m_nUsed;
    m_nUsed += size;
    return p;
}

inline const std::uint8_t* CArchive::Consume(std::size_t size)
{
    if (BytesBuffered() < size)
        Refill(size);
    const std::uint8_t* p = m_pCur;
    m_pCur += size;
    return p;
}
