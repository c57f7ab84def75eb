#include "platform/shell/RegularFile.h"

#include "platform/shell/tests/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
TEST(RegularFile, ReadsOnlyRegularFilesAndNeverWaits)
{
    CTempFolder folder;
    folder.Write("plain", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    folder.Write("large", std::string(101, 'x'));
    folder.MakeFolder("folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((folder / "plain").c_str(), (folder / "link").c_str()), 0);

    const struct {
        std::string strPath;
        EReadResult expected;
        std::string strText;
    } aCases[] = {
        {folder / "plain", EReadResult::Read, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"},
        {folder / "link", EReadResult::Read, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"},
        {folder / "missing", EReadResult::Missing, ""},
        {folder / "plain/below", EReadResult::Missing, ""},
        {folder / "pipe", EReadResult::Refused, ""},
        {folder / "folder", EReadResult::Refused, ""},
        {"/dev/zero", EReadResult::Refused, ""},
        {folder / "large", EReadResult::Refused, ""},
    };
    for (const auto& c : aCases) {
        const std::optional<int> result = ResultInChild([&] {
            std::string strText;
            const EReadResult read = ReadRegularFile(c.strPath, 100, strText);
            return read == c.expected && strText == c.strText ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << c.strPath;
    }
}
} // namespace
