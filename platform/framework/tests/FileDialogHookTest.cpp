#include "platform/framework/ScriptedUi.h"
#include "platform/framework/UiHook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileDialogHookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char* name) const { return dir.path() + "/" + name; }
    void Make(const char* name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

    CScriptedUi ui;
    QTemporaryDir dir;
};

TEST_F(FileDialogHookTest, SaveAsAddsTheDefaultExtensionBeforeAskingToReplace)
{
    Make("run1.csv");
    Make("run2");
    struct Case {
        const char* typed;
        std::vector<QMessageBox::StandardButton> answers;
        QString expected;         // empty: nothing is saved
        qsizetype questions;
    } cases[] = {
        {"run1", {QMessageBox::Yes}, Path("run1.csv"), 1},
        {"run1.csv", {QMessageBox::Yes}, Path("run1.csv"), 1},
        {"run1", {QMessageBox::No}, QString(), 1},  // the dialog comes back and is cancelled
        {"new", {}, Path("new.csv"), 0},
        {"run2.txt", {}, Path("run2.txt"), 0},      // a name with its own extension keeps it
    };
    for (const Case& c : cases) {
        ui.m_messages.clear();
        ui.m_answers.assign(c.answers.begin(), c.answers.end());
        ui.m_files = {Path(c.typed)};
        const QString chosen = CUiHook::GetSaveFileName(nullptr, QString(), "CSV Files (*.csv)", ".csv");
        EXPECT_EQ(chosen, c.expected) << c.typed;
        ASSERT_EQ(ui.m_messages.size(), c.questions) << c.typed;
        if (c.questions) {
            EXPECT_EQ(ui.m_messages[0], "run1.csv already exists.\nDo you want to replace it?");
        }
    }
}

TEST_F(FileDialogHookTest, NoToReplaceOffersTheDialogAgainWithTheName)
{
    Make("run1.csv");
    ui.m_answers = {QMessageBox::No};
    ui.m_files = {Path("run1"), Path("run3")};
    EXPECT_EQ(CUiHook::GetSaveFileName(nullptr, "Untitled.csv", "CSV Files (*.csv)", ".csv"), Path("run3.csv"));
    EXPECT_EQ(ui.m_suggestions, (QStringList{"Untitled.csv", Path("run1.csv")}));
    EXPECT_EQ(ui.m_icons.front(), QMessageBox::Warning);
}

TEST_F(FileDialogHookTest, OpenStartsInTheFolderLastUsedElseTheFallbackElseHome)
{
    const QString other = Path("other");
    ASSERT_TRUE(QDir().mkpath(other));
    EXPECT_TRUE(CUiHook::GetOpenFileName(nullptr, "Any (*)").isEmpty());
    EXPECT_TRUE(CUiHook::GetOpenFileName(nullptr, "Any (*)", other).isEmpty());
    EXPECT_TRUE(CUiHook::GetOpenFileName(nullptr, "Any (*)", Path("gone")).isEmpty());
    ui.m_files = {other + "/run1.kcd"};
    CUiHook::GetOpenFileName(nullptr, "Any (*)");
    ui.m_files = {dir.path() + "/saved.csv"};
    CUiHook::GetSaveFileName(nullptr, QString(), "CSV Files (*.csv)", ".csv");
    CUiHook::GetOpenFileName(nullptr, "Any (*)", QDir::homePath());
    EXPECT_EQ(ui.m_openFolders, (QStringList{QDir::homePath(), other, QDir::homePath(), QDir::homePath(), dir.path()}));
}

} // namespace
