#include "conduit/ActionDialog.h"
#include "testing/RealDisplay.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <dlfcn.h>
#include <functional>

namespace {
QRadioButton* Radio(QDialog& dialog, int id)
{
    return dialog.findChild<QRadioButton*>(QStringLiteral("radio%1").arg(id));
}

ConduitConfigRecord Record(std::uint32_t next, std::uint32_t creator = 0)
{
    ConduitConfigRecord record;
    record.nextAction = next;
    record.permanentAction = 2;
    record.creator = creator;
    std::strcpy(record.userName, "Pat");
    return record;
}
} // namespace

TEST(ActionDialog, OpensOnTheButtonOfTheNextAction)
{
    struct Case {
        std::uint32_t next;
        int checked;
    };
    for (const Case& c : {Case{0, 404}, Case{1, 404}, Case{2, 406}, Case{3, 405}, Case{7, 407}}) {
        ConduitConfigRecord record = Record(c.next);
        auto dialog = CreateActionDialog(ActionDialogId::kConfigureConduit, record);
        for (int id = 404; id <= 407; ++id) {
            EXPECT_EQ(Radio(*dialog, id)->isChecked(), id == c.checked) << c.next << " " << id;
            EXPECT_TRUE(Radio(*dialog, id)->isEnabled());
        }
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Korvane"));
        EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("group403"))->title(),
                  QStringLiteral("HotSync Action for Korvane Conduit"));
        EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("group1006")), nullptr);
    }
}

TEST(ActionDialog, OkWritesTheCheckedActionAndItsPermanence)
{
    struct Case {
        int button;
        bool setDefault;
        std::uint32_t action;
        std::uint32_t permanence;
    };
    const Case cases[] = {{404, false, 0, 2}, {405, true, 3, 1}, {406, false, 2, 2}, {407, false, 6, 2}};
    for (const Case& c : cases) {
        ConduitConfigRecord record = Record(2);
        auto dialog = CreateActionDialog(ActionDialogId::kConfigureConduit, record);
        Radio(*dialog, c.button)->click();
        dialog->findChild<QCheckBox*>(QStringLiteral("check411"))->setChecked(c.setDefault);
        dialog->findChild<QPushButton*>(QStringLiteral("button1"))->click();
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_EQ(record.chosenAction, c.action) << c.button;
        EXPECT_EQ(record.permanence, c.permanence) << c.button;
    }
}

TEST(ActionDialog, CancelLeavesTheRecordAlone)
{
    ConduitConfigRecord record = Record(3);
    record.chosenAction = 99;
    record.permanence = 77;
    auto dialog = CreateActionDialog(ActionDialogId::kConfigureConduit, record);
    Radio(*dialog, 407)->click();
    dialog->findChild<QPushButton*>(QStringLiteral("button2"))->click();
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(record.chosenAction, 99u);
    EXPECT_EQ(record.permanence, 77u);
}

TEST(ActionDialog, UserSettingsShowOnlyWithACreator)
{
    ConduitConfigRecord shown = Record(3, 0x4B766E65);
    auto dialog = CreateActionDialog(ActionDialogId::kCfgConduit, shown);
    EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("group1006"))->title(), QStringLiteral("Pat's Current Settings:"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("static1004"))->text(), QStringLiteral("Palm organizer overwrites Desktop."));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("static1005"))->text(), QStringLiteral("Desktop overwrites Palm organizer."));
    for (int id = 404; id <= 407; ++id)
        EXPECT_EQ(Radio(*dialog, id)->isEnabled(), id == 406);

    ConduitConfigRecord hidden = Record(3, 0);
    auto plain = CreateActionDialog(ActionDialogId::kCfgConduit, hidden);
    EXPECT_EQ(plain->findChild<QLabel*>(QStringLiteral("static1004"))->text(), QStringLiteral("Static"));
    EXPECT_EQ(plain->findChild<QGroupBox*>(QStringLiteral("group1006"))->title(),
              QStringLiteral("<User's Current Settings Place Holder>"));
}

TEST(ActionDialog, FourPicturesOfTheirOwn)
{
    ConduitConfigRecord record = Record(2);
    auto dialog = CreateActionDialog(ActionDialogId::kConfigureConduit, record);
    QImage previous;
    for (int i = 0; i < 4; ++i) {
        const QLabel* label = dialog->findChild<QLabel*>(QStringLiteral("bitmap%1").arg(1000 + i));
        ASSERT_NE(label, nullptr);
        const QImage image = label->pixmap().toImage();
        EXPECT_EQ(image.size(), QSize(48, 24));
        EXPECT_NE(image, previous);
        previous = image;
    }
}

TEST(ActionDialog, HelpFileLivesBesideTheModule)
{
    EXPECT_EQ(HelpFileFor("/opt/korvane/Conduit/libKorvaneCn.so"), "/opt/korvane/Conduit/hotsync.hlp");
    EXPECT_EQ(HelpFileFor("libKorvaneCn.so"), "");
    EXPECT_EQ(HelpFileFor("/libKorvaneCn.so"), "");
}

TEST(ActionDialog, ExportsFoundByNameAnswerAsTheHostExpects)
{
    void* module = dlopen(KORVANE_CONDUIT_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* name : {"OpenConduit", "GetConduitName", "GetConduitVersion", "GetConduitInfo", "ConfigureConduit", "CfgConduit"})
        EXPECT_NE(dlsym(module, name), nullptr) << name;
    EXPECT_EQ(dlsym(module, "ConduitOpen"), nullptr); // nothing else is visible
    const auto version = reinterpret_cast<GetConduitVersionFn>(dlsym(module, "GetConduitVersion"));
    EXPECT_EQ(version(), 0x102u);
    const auto open = reinterpret_cast<OpenConduitFn>(dlsym(module, "OpenConduit"));
    SyncProperties properties;
    EXPECT_EQ(open(nullptr, properties), -1);

    // ConfigureConduit through the export: the modal dialog is answered with Cancel.
    const auto configure = reinterpret_cast<ConfigureConduitFn>(dlsym(module, "ConfigureConduit"));
    ConduitPreferenceRecord preferences;
    preferences.action = 3;
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("button2"))->click();
    });
    EXPECT_EQ(configure(preferences), -1);
    EXPECT_EQ(preferences.action, 3u);
    dlclose(module);
}

// Escape and the window's close button are Cancel: a "set as default" choice stays as it was.
TEST(ActionDialog, EscapeAndCloseAnswerAsCancel)
{
    void* module = dlopen(KORVANE_CONDUIT_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto configure = reinterpret_cast<ConfigureConduitFn>(dlsym(module, "ConfigureConduit"));
    const std::function<void(QDialog&)> ways[] = {
        [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](QDialog& d) { d.close(); },
    };
    for (const auto& leave : ways) {
        ConduitPreferenceRecord preferences;
        preferences.action = 0;
        preferences.permanence = ActionPermanence::kDefault;
        QTimer::singleShot(0, [&leave] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    leave(*d);
        });
        EXPECT_EQ(configure(preferences), -1);
        EXPECT_EQ(preferences.action, 0u);
        EXPECT_EQ(preferences.permanence, ActionPermanence::kDefault);
    }
    dlclose(module);
}

// Both dialogs as the X server shows them: every control inside the window, the window on the
// screen, and Escape cancels.
TEST(ActionDialogX11, ControlsFitAndEscapeCancels)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    for (const int id : {ActionDialogId::kCfgConduit, ActionDialogId::kConfigureConduit}) {
        ConduitConfigRecord record = Record(2, id == ActionDialogId::kCfgConduit ? 0x4B766E65 : 0);
        record.chosenAction = 99;
        auto dialog = CreateActionDialog(id, record);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry())) << id;
        for (QWidget* child : dialog->findChildren<QWidget*>()) {
            if (!child->isVisible())
                continue;
            const QRect inDialog(child->mapTo(dialog.get(), QPoint(0, 0)), child->size());
            EXPECT_TRUE(dialog->rect().contains(inDialog)) << id << " " << child->objectName().toStdString();
        }
        korvane::testing::KeepScreenshot(*dialog, QStringLiteral("action-dialog-%1").arg(id));
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), 1);
        EXPECT_EQ(record.chosenAction, 99u);
    }
}
