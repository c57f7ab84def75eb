#include "platform/palm/RegistryFile.h"

#include "platform/sync/tests/FifoGuard.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace {
TEST(RegistryFile, FieldsWithAnyByteRoundTrip)
{
    CTempFolder folder;
    const std::vector<std::string> aFields = {"plain", "tab\there", "line\nend\r", "back\\slash\\t", "",
                                              std::string("\xff\x01 high", 7)};
    CRegistryFile file;
    file.AddRecord(aFields);
    ASSERT_TRUE(file.Write(folder / "registry"));
    EXPECT_EQ(CTempFolder::Read(folder / "registry"),
              "plain\ttab\\there\tline\\nend\\r\tback\\\\slash\\\\t\t\t\xff\x01 high\n");

    CRegistryFile read;
    ASSERT_TRUE(read.Read(folder / "registry", aFields.size()));
    ASSERT_EQ(read.Lines().size(), 1u);
    EXPECT_TRUE(read.Lines()[0].bRecord);
    EXPECT_EQ(read.Lines()[0].aFields, aFields);
}

// Fields that look like a comment, an empty line or a line end as a record's text.
TEST(RegistryFile, EveryRecordReadsBackAsWritten)
{
    const std::vector<std::vector<std::string>> aRecords = {
        {"#not a comment"}, {""}, {"", ""}, {"#", "x"}, {"x", "#"}, {"cr at end\r"}, {"\r\r"},
        {std::string("nul\0inside", 10)}, {"&"}, {"\\&"}, {"a\\", "\\#"}, {" #space first"},
    };
    CTempFolder folder;
    CRegistryFile file;
    for (const auto& aFields : aRecords)
        file.AddRecord(aFields);
    ASSERT_TRUE(file.Write(folder / "registry"));
    CRegistryFile read;
    ASSERT_TRUE(read.Read(folder / "registry", 1));
    ASSERT_EQ(read.Lines().size(), aRecords.size());
    for (std::size_t i = 0; i < aRecords.size(); ++i) {
        EXPECT_TRUE(read.Lines()[i].bRecord) << i;
        EXPECT_EQ(read.Lines()[i].aFields, aRecords[i]) << i;
    }
}

TEST(RegistryFile, ArbitraryFieldsSurviveRepeatedRewrites)
{
    std::mt19937 random(20261219);
    const std::string strAlphabet = std::string("#\\\t\n\r\0&a ", 9) + "\xff";
    CTempFolder folder;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::vector<std::string>> aRecords(1 + random() % 4);
        for (auto& aFields : aRecords) {
            aFields.resize(1 + random() % 3);
            for (std::string& strField : aFields)
                for (std::size_t n = random() % 5; n > 0; --n)
                    strField += strAlphabet[random() % strAlphabet.size()];
        }
        CRegistryFile file;
        for (const auto& aFields : aRecords)
            file.AddRecord(aFields);
        for (int rewrite = 0; rewrite < 2; ++rewrite) {
            ASSERT_TRUE(file.Write(folder / "registry"));
            ASSERT_TRUE(file.Read(folder / "registry", 1));
            ASSERT_EQ(file.Lines().size(), aRecords.size()) << CTempFolder::Read(folder / "registry");
            for (std::size_t i = 0; i < aRecords.size(); ++i)
                ASSERT_EQ(file.Lines()[i].aFields, aRecords[i]) << CTempFolder::Read(folder / "registry");
        }
    }
}

TEST(RegistryFile, LinesThatAreNotRecordsKeepEveryByteOverRewrites)
{
    CTempFolder folder;
    const std::string strText = "# two returns\r\r\n\r\n# one\r\nbad\\q\r\r\nrec\r\n";
    folder.Write("registry", strText);
    for (int rewrite = 0; rewrite < 3; ++rewrite) {
        CRegistryFile file;
        ASSERT_TRUE(file.Read(folder / "registry", 1));
        ASSERT_TRUE(file.Write(folder / "registry"));
    }
    EXPECT_EQ(CTempFolder::Read(folder / "registry"), "# two returns\r\r\n\r\n# one\r\nbad\\q\r\r\nrec\n");
}

TEST(RegistryFile, AFifoIsRefusedWithoutBlocking)
{
    CTempFolder folder;
    ASSERT_TRUE(MakeFifo(folder / "users"));
    CRegistryFile file;
    bool bRead = true;
    ASSERT_TRUE(FinishesWithoutBlocking(folder / "users", [&] { bRead = file.Read(folder / "users", 1); }));
    EXPECT_FALSE(bRead);
    EXPECT_NE(file.Error().find("not a regular file"), std::string::npos) << file.Error();
}

TEST(RegistryFile, BadLinesAreSkippedAndKeptOnRewrite)
{
    CTempFolder folder;
    const std::string strText = "# users\n"
                                "good\tone\n"
                                "bad\\qescape\tx\n"
                                "short\n"
                                "trailing\\\tx\n"
                                "\n"
                                "dos\tline\r\n"
                                "last\twithout end";
    folder.Write("registry", strText);
    CRegistryFile file;
    ASSERT_TRUE(file.Read(folder / "registry", 2));
    std::vector<std::vector<std::string>> aRecords;
    for (const CRegistryLine& line : file.Lines())
        if (line.bRecord)
            aRecords.push_back(line.aFields);
    EXPECT_EQ(aRecords, (std::vector<std::vector<std::string>>{{"good", "one"}, {"dos", "line"}, {"last", "without end"}}));

    file.AddRecord({"new", "record"});
    ASSERT_TRUE(file.Write(folder / "registry"));
    EXPECT_EQ(CTempFolder::Read(folder / "registry"),
              "# users\ngood\tone\nbad\\qescape\tx\nshort\ntrailing\\\tx\n\ndos\tline\nlast\twithout end\nnew\trecord\n");
}

TEST(RegistryFile, MissingFileReadsEmptyAndWriteMakesItsFolders)
{
    CTempFolder folder;
    CRegistryFile file;
    ASSERT_TRUE(file.Read(folder / "config/hotsync/users", 1));
    EXPECT_TRUE(file.Lines().empty());
    file.AddRecord({"Ann"});
    ASSERT_TRUE(file.Write(folder / "config/hotsync/users")) << file.Error();
    EXPECT_EQ(CTempFolder::Read(folder / "config/hotsync/users"), "Ann\n");
}

TEST(RegistryFile, OversizedOrUnreadableFilesFail)
{
    CTempFolder folder;
    folder.Write("huge", std::string(CRegistryFile::kMaxFileSize + 1, 'x'));
    folder.MakeFolder("folder");
    for (const char* pName : {"huge", "folder"}) {
        CRegistryFile file;
        EXPECT_FALSE(file.Read(folder / pName, 1)) << pName;
        EXPECT_FALSE(file.Error().empty()) << pName;
        EXPECT_TRUE(file.Lines().empty()) << pName;
    }
}

TEST(RegistryFile, FolderFollowsXdgConfigHome)
{
    const struct {
        const char* pConfigHome;
        const char* pHome;
        const char* pExpected;
    } aCases[] = {
        {"/cfg", "/home/ann", "/cfg/hotsync"},
        {nullptr, "/home/ann", "/home/ann/.config/hotsync"},
        {"", "/home/ann", "/home/ann/.config/hotsync"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/hotsync"},
        {nullptr, nullptr, ""},
    };
    const std::string strOldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const bool bHadConfig = std::getenv("XDG_CONFIG_HOME") != nullptr;
    const std::string strOldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const auto& c : aCases) {
        c.pConfigHome ? ::setenv("XDG_CONFIG_HOME", c.pConfigHome, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.pHome ? ::setenv("HOME", c.pHome, 1) : ::unsetenv("HOME");
        EXPECT_EQ(HotSyncRegistryFolder(), c.pExpected);
    }
    bHadConfig ? ::setenv("XDG_CONFIG_HOME", strOldConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", strOldHome.c_str(), 1);
}
} // namespace
