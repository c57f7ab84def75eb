// Every window and dialog of the desktop as it opens on a real screen, small (1024x768) and
// large (1600x1000): the main window uses the screen, the form windows open at their forms'
// sizes, no control lies outside what the user can see, no label shows an "&", and no text is
// cut.
#include "DesktopFixture.h"

#include "capture/CapDoc.h"
#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "desktop/analysis/CapDynoAnalysisView.h"
#include "desktop/analysis/DynoGraphWnd.h"
#include "desktop/graphmath/GraphCommands.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/tests/CutTextCheck.h"
#include "testing/FormInspection.h"
#include "testing/RealDisplay.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

using korvane::testing::ControlsOutOfView;
using korvane::testing::KeepScreenshot;
using korvane::testing::LabelsShowingAmpersand;
using korvane::testing::TextsCut;

class FormsOnScreenX11 : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        SetCaptureDocumentFactory(nullptr);
        CaptureHooks() = m_savedHooks;
    }

    // KorvaneW as it starts for a user: the main window placed by the program itself.
    void StartOnScreen()
    {
        // A failed assertion here leaves just this helper, and the calling test carries on.
        ASSERT_TRUE(Start());
        Main()->PlaceOnScreen();
        Main()->ShowOnScreen();
        // On a real display a window appears some time after it is shown; measuring earlier could
        // catch it without its final frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main()));
    }

    std::string CaptureFile(const char* name) { return RpmRampCapture(name, 750, 2000, 6); }

    // Opens a capture and, through the capture frame, its form windows and the legend.
    CCapDoc* OpenCaptureWithEveryForm()
    {
        auto* doc = dynamic_cast<CCapDoc*>(app->OpenDocumentFile(CaptureFile("run1.kcd")));
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return nullptr;
        Activate(doc, 2);
        // The path is queued before the command runs, because the command's file dialog is
        // answered from this list. The window with id 2 was activated above so that the command
        // reaches this capture.
        ui.m_files.push_back(QString::fromStdString(CaptureFile("run2.kcd")));
        EXPECT_TRUE(app->ExecuteCommand(ID_OVERLAY_ADD));
        // Opens what isn't there yet. Ids 0, 2 and 24 are not in the list although the tests look
        // them up: they must come from opening the capture and adding the overlay.
        for (int id : {21, 22, 23, 25, 26})
            if (!doc->FindView(id))
                doc->OpenWindow(id, true);
        Settle();
        return doc;
    }

    void Activate(CCapDoc* doc, int id)
    {
        Main()->GetMdiClient()->setActiveSubWindow(Frame(doc, id));
    }
    static QMdiSubWindow* Frame(CCapDoc* doc, int id)
    {
        // Null if the document has no such view or its frame is not a window of the MDI area.
        CView* view = doc->FindView(id);
        return view ? dynamic_cast<QMdiSubWindow*>(view->GetParentFrame()) : nullptr;
    }
    static void Settle()
    {
        // One pass isn't enough: handling an event can post others, and the display answers with a
        // delay. Five rounds with 20 ms each wait at least 100 ms.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

    // A modal dialog, shown at its default size, checked and kept as a picture, then dismissed;
    // each page of a property sheet is looked at in turn.
    void CheckDialogWhenItOpens(const QString& name)
    {
        ui.m_onDialog = [this, name](QDialog& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << name.toStdString();
            Settle();
            const auto check = [&](const QString& what) {
                EXPECT_EQ(ControlsOutOfView(dialog).join("\n").toStdString(), "") << what.toStdString();
                EXPECT_EQ(LabelsShowingAmpersand(dialog).join("\n").toStdString(), "") << what.toStdString();
                EXPECT_EQ(TextsCut(dialog).join("\n").toStdString(), "") << what.toStdString();
                KeepScreenshot(dialog, what);
            };
            if (auto* sheet = qobject_cast<CPropertySheet*>(&dialog)) {
                for (int page = 0; page < sheet->GetPageCount(); ++page) {
                    sheet->SetActivePage(page);
                    Settle();
                    check(QStringLiteral("%1-page%2").arg(name).arg(page + 1));
                }
            } else {
                check(name);
            }
            ++m_nChecked;
            dialog.hide();
            return static_cast<int>(QDialog::Rejected);
        };
    }

    int m_nChecked = 0;
};

TEST_F(FormsOnScreenX11, TheMainWindowUsesTheScreensWorkArea)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    StartOnScreen();
    // The area without panels and docks, compared with the window including its title bar and
    // borders. Nine tenths leave some room for rounding and decoration: of a width of 1024 at
    // least 921 must be used.
    const QRect area = Main()->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(Main()->frameGeometry()));
    EXPECT_GE(Main()->frameGeometry().width(), area.width() * 9 / 10);
    EXPECT_GE(Main()->frameGeometry().height(), area.height() * 9 / 10);
}

TEST_F(FormsOnScreenX11, EveryCaptureWindowShowsWholeAtItsSize)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    StartOnScreen();
    CCapDoc* doc = OpenCaptureWithEveryForm();
    ASSERT_NE(doc, nullptr);
    struct Window { int id; const char* name; bool fitsItsForm; };
    const Window windows[] = {
        {0, "engine-monitor", true}, {21, "fuel-maps", true},  {22, "timing-maps", true}, {23, "notes", false},
        {24, "legend", true},        {25, "drag", true},       {26, "dyno", true},        {2, "rpm-graph", false},
    };
    for (const Window& w : windows) {
        QMdiSubWindow* frame = Frame(doc, w.id);
        ASSERT_NE(frame, nullptr) << w.name;
        Main()->GetMdiClient()->setActiveSubWindow(frame);
        frame->raise();
        Settle();
        EXPECT_EQ(ControlsOutOfView(*frame).join("\n").toStdString(), "") << w.name;
        EXPECT_EQ(LabelsShowingAmpersand(*frame).join("\n").toStdString(), "") << w.name;
        // A window that opens at its form's size shows its caption whole too; the others take
        // the size the arrangement gives them.
        EXPECT_EQ(TextsCut(w.fitsItsForm ? *frame : *frame->widget()).join("\n").toStdString(), "") << w.name;
        if (w.fitsItsForm) {
            EXPECT_EQ(frame->size(), frame->sizeHint()) << w.name;
        }
        KeepScreenshot(*frame, QString::fromLatin1(w.name));
    }
    // The legend holds its two lines and little more.
    QWidget* legend = Frame(doc, 24)->widget();
    EXPECT_LE(legend->height(), 4 * legend->fontMetrics().height());
    KeepScreenshot(*Main(), QStringLiteral("main-with-capture"));
    for (CCapDoc* d = doc; d; d = d->m_pNextOverlay.get())
        d->SetModifiedFlag(false);
    Flush();
}

TEST_F(FormsOnScreenX11, EveryDialogOpensWholeOnTheScreen)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    StartOnScreen();
    struct Dialog { const char* name; std::function<void()> open; };
    // Filled in by the "window-list" entry and used by the two after it, so the order of the table
    // matters.
    CCapDoc* doc = nullptr;
    const Dialog dialogs[] = {
        {"settings", [&] { EXPECT_TRUE(app->ExecuteCommand(ID_SETTINGS_WIN)); }},
        {"about", [&] { EXPECT_TRUE(app->ExecuteCommand(ID_APP_ABOUT)); }},
        {"window-list", [&] {
             // The check script is already installed here. Opening the capture and its forms must
             // therefore not bring up a modal dialog of its own, or the count below would be off.
             doc = OpenCaptureWithEveryForm();
             ASSERT_NE(doc, nullptr);
             Activate(doc, 2);
             EXPECT_TRUE(app->ExecuteCommand(ID_WINDOW_LIST));
         }},
        {"zoom", [&] {
             Activate(doc, 2);
             dynamic_cast<CCapFrameWnd*>(Frame(doc, 2))->OnCaptureMenuCommand(ID_ZOOM_X_SPECIFIC);
         }},
        {"dyno-adjustment", [&] {
             auto* dyno = dynamic_cast<CCapDynoAnalysisView*>(doc->FindView(26));
             ASSERT_NE(dyno, nullptr);
             // Answers the context menu with the correction entry of the first run, which opens
             // the adjustment dialog.
             CFixedGraphWnd::SetMenuTracker(
                 [](const std::vector<SMenuItem>&, QPoint) { return CDynoGraphWnd::kFirstCorrectionId; });
             dyno->GetChart()->ShowContextMenu(dyno->GetChart(), {});
             CFixedGraphWnd::SetMenuTracker(nullptr);
         }},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        const int before = m_nChecked;
        CheckDialogWhenItOpens(QString::fromLatin1(d.name));
        d.open();
        EXPECT_EQ(m_nChecked, before + 1) << "the dialog did not open";
    }
    // Taken out before the windows close, so that closing isn't examined as one more dialog.
    ui.m_onDialog = nullptr;
    for (CCapDoc* d = doc; d; d = d->m_pNextOverlay.get())
        d->SetModifiedFlag(false);
    Flush();
}

} // namespace
