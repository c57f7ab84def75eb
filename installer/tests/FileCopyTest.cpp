#include "installer/FileCopy.h"

#include "platform/shell/tests/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {
mode_t ModeOf(const std::string& strPath)
{
    struct stat info {};
    return ::stat(strPath.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(FileCopy, CopiesEveryByteAndKeepsTheExecutableBit)
{
    CTempFolder folder;
    std::string strBytes;
    for (int i = 0; i < 3 * 4096 + 17; ++i)
        strBytes += static_cast<char>(i * 7 % 256);
    const struct {
        std::size_t nSize;
        mode_t mode;
        bool bExecutable;
    } aCases[] = {{0, 0644, false}, {4096, 0755, true}, {strBytes.size(), 0600, false}, {100, 0700, true}};
    for (const auto& c : aCases) {
        const std::string strSource = folder.Write("source", strBytes.substr(0, c.nSize));
        ::chmod(strSource.c_str(), c.mode);
        std::string strError = "stale";
        ASSERT_TRUE(CopyInstallFile(strSource, folder / "copy", strError)) << c.nSize;
        EXPECT_EQ(strError, "");
        EXPECT_EQ(CTempFolder::Read(folder / "copy"), strBytes.substr(0, c.nSize));
        EXPECT_EQ((ModeOf(folder / "copy") & S_IXUSR) != 0, c.bExecutable) << c.nSize;
        EXPECT_NE(ModeOf(folder / "copy") & S_IWUSR, 0u) << "an installed copy stays the user's to replace";
    }
}

TEST(FileCopy, FailuresNameTheirCauseAndKeepTheOlderCopy)
{
    CTempFolder folder;
    const std::string strSource = folder.Write("source", "new");
    const std::string strOld = folder.Write("install/copy", "older install");
    folder.MakeFolder("a folder");
    const struct {
        std::string strSource;
        std::string strDestination;
        const char* pError;
    } aCases[] = {
        {folder / "missing", strOld, "open read error"},
        {folder / "a folder", strOld, "not a regular file"},
        {"/dev/zero", strOld, "not a regular file"},
        {strSource, folder / "no such folder/copy", "open write error"},
    };
    for (const auto& c : aCases) {
        std::string strError;
        EXPECT_FALSE(CopyInstallFile(c.strSource, c.strDestination, strError)) << c.strSource;
        EXPECT_EQ(strError, c.pError) << c.strSource;
    }
    EXPECT_EQ(CTempFolder::Read(strOld), "older install");
}

TEST(FileCopy, NamedPipeIsRefusedAtOnce)
{
    // Opening a pipe for reading would wait for a writer for ever.
    CTempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const std::optional<int> result = ResultInChild([&] {
        std::string strError;
        return !CopyInstallFile(folder / "pipe", folder / "copy", strError) && strError == "not a regular file" ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "copy"));
}

TEST(FileCopy, CopyOntoItselfLeavesTheFile)
{
    CTempFolder folder;
    const std::string strFile = folder.Write("file", "contents");
    std::string strError;
    EXPECT_TRUE(CopyInstallFile(strFile, strFile, strError));
    // The same file by another name is copied through a new file, never truncated first.
    EXPECT_TRUE(CopyInstallFile(strFile, folder / "./file", strError));
    EXPECT_EQ(CTempFolder::Read(strFile), "contents");
}
} // namespace
