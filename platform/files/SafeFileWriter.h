#pragma once
// Writes a file so that the file it replaces survives every failure: the bytes go to a temporary
// file beside the target, and only Commit() flushes, fsyncs and renames it into place. A writer
// destroyed without a successful Commit() removes its temporary file and leaves the old one alone.
#include <cstddef>
#include <string>
#include <vector>

class CSafeFileWriter {
public:
    CSafeFileWriter() = default;
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // Creates the temporary file in the target's folder. False (with Error()) when it cannot.
    bool Open(const std::string& targetPath);
    // Buffers and writes bytes; false once any write has failed (the error sticks).
    bool Write(const void* data, std::size_t size);
    // Flushes, fsyncs, closes and renames over the target. False if any step, or any earlier
    // write, failed; the target is then untouched.
    bool Commit();
    // Drops the temporary file; the target is untouched.
    void Abandon();

    bool IsOpen() const { return m_nFd >= 0; }
    const std::string& Error() const { return m_strError; }

private:
    bool Flush();
    bool Fail(const std::string& what);

    int m_nFd = -1;
    std::string m_strTarget;
    std::string m_strTemp;
    std::string m_strError;
    std::vector<char> m_aBuffer;
    bool m_bFailed = false;
};

