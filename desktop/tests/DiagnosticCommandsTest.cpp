// The hidden fault-counter key opens its dialog, even during a live capture.
#include "DesktopFixture.h"

#include "desktop/app/AppCommandIds.h"
#include "headunit/ui/FunnyBusinessDlg.h"

namespace {

TEST_F(DesktopTest, FaultCounterCommandOpensItsDialogAlsoWhileLive)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    // The fixture's capture hook reads this flag through its captured this, so setting it after
    // Start still takes effect.
    live = true;
    EXPECT_TRUE(app->IsCommandEnabled(ID_FUNNY_BUSINESS));
    QString title;
    // Must be in place before the command runs, since it answers the dialog in the user's place.
    ui.m_onDialog = [&title](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<CFunnyBusinessDlg*>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        title = dialog.windowTitle();
        return QDialog::Rejected;
    };
    ASSERT_TRUE(app->ExecuteCommand(ID_FUNNY_BUSINESS));
    EXPECT_EQ(title, "Funny Business");
}

} // namespace
