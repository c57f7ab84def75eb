#include "platform/files/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;


namespace {
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SafeFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("safe-writer-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_target = m_dir / "capture.kcd";
        std::ofstream(m_target, std::ios::binary) << "old contents";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::size_t FilesInFolder() const { return std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()); }

    fs::path m_dir;
    fs::path m_target;
};
} // namespace

TEST_F(SafeFileWriterTest, CommitReplacesTheTargetWholeAndLeavesNoTemporary)
{
    CSafeFileWriter writer;
    ASSERT_TRUE(writer.Open(m_target.string()));
    const std::string big(200000, 'x');
    EXPECT_TRUE(writer.Write("new", 3));
    EXPECT_TRUE(writer.Write(big.data(), big.size()));
    EXPECT_EQ(ReadAll(m_target), "old contents");
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    EXPECT_EQ(ReadAll(m_target), "new" + big);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SafeFileWriterTest, AbandonedWriteKeepsTheOldFile)
{
    {
        CSafeFileWriter writer;
        ASSERT_TRUE(writer.Open(m_target.string()));
        writer.Write("partial", 7);
    }
    EXPECT_EQ(ReadAll(m_target), "old contents");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SafeFileWriterTest, FailuresAreReportedNotHidden)
{
    CSafeFileWriter writer;
    EXPECT_FALSE(writer.Open((m_dir / "missing-folder" / "x.kcd").string()));
    EXPECT_FALSE(writer.Error().empty());
    EXPECT_FALSE(writer.Commit());
}
