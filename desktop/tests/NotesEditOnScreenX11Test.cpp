// Editing a note in the Notes window of an opened capture on a real screen, with the X server's
// own pointer: the list does not scroll sideways for the edit, so the Name column stays in view
// while a value is edited and after Enter, and every row keeps its texts painted.
#include "DesktopFixture.h"

#include "capture/CapDoc.h"
#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "desktop/capturewindows/CapNotesView.h"
#include "testing/RealDisplay.h"
#include "testing/RealPointer.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

namespace {

using korvane::testing::CRealPointer;
using korvane::testing::KeepScreenshot;

const char* const kNotes[][2] = {{"Track", "Oakfield"}, {"Driver", "Sam"}, {"Weather", "Dry"}};
constexpr int kEditedRow = 1;

class NotesEditOnScreenX11 : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        SetCaptureDocumentFactory(nullptr); // the real capture document
        CaptureHooks() = m_savedHooks;
    }
    void TearDown() override
    {
        if (doc)
            doc->SetModifiedFlag(false);
        DesktopTest::TearDown();
    }

    // KorvaneW on the screen as a user starts it, with a capture open and its Notes window in
    // front; the window keeps the size the program gave it.
    void OpenNotesWindow()
    {
        ASSERT_TRUE(Start());
        Main()->PlaceOnScreen();
        Main()->ShowOnScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main()));
        CNotesArray fileNotes;
        for (const auto& note : kNotes)
            fileNotes.Add(note[0], note[1]);
        const std::string path = (dir.path() + "/run1.kcd").toStdString();
        std::string error;
        ASSERT_TRUE(SaveCaptureFile(path, 1, std::vector<CDataPoint>(30), fileNotes, CMainUnit(), error)) << error;
        doc = dynamic_cast<CCapDoc*>(app->OpenDocumentFile(path));
        ASSERT_NE(doc, nullptr);
        if (!doc->FindView(23))
            doc->OpenWindow(23, true);
        notes = dynamic_cast<CCapNotesView*>(doc->FindView(23));
        ASSERT_NE(notes, nullptr);
        frame = dynamic_cast<QMdiSubWindow*>(notes->GetParentFrame());
        ASSERT_NE(frame, nullptr);
        Main()->GetMdiClient()->setActiveSubWindow(frame);
        frame->raise();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(notes));
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

    // A double click of the X server's pointer at p (viewport coordinates), and the wait past
    // the double-click time after which the list's view brings a clicked cell into view.
    void DoubleClick(QPoint p)
    {
        pointer.MoveTo(notes->viewport()->mapToGlobal(p));
        QTest::qWait(50);
        for (int click = 0; click < 2; ++click) {
            pointer.PressLeft();
            QTest::qWait(10);
            pointer.ReleaseLeft();
            QTest::qWait(10);
        }
        Settle();
        QTest::qWait(QApplication::doubleClickInterval() + 300);
    }

    QLineEdit* OpenEditor() const
    {
        for (QLineEdit* edit : notes->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }

    QRect Cell(int row, int column) const { return notes->visualRect(notes->model()->index(row, column)); }

    // Whether the text of a cell is painted on the screen: some pixel of the cell, as the X
    // server shows the list, differs from the list's background.
    bool ShowsText(const QImage& shot, int row, int column) const
    {
        const QRect cell = Cell(row, column).intersected(shot.rect());
        const QColor base = notes->palette().color(QPalette::Base);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (shot.pixelColor(x, y) != base)
                    return true;
        return false;
    }

    // The list's viewport as the X server shows it.
    QImage ViewportOnScreen() const
    {
        QWidget* viewport = notes->viewport();
        const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
        return viewport->screen()->grabWindow(0, origin.x(), origin.y(), viewport->width(), viewport->height()).toImage();
    }

    // The Name column is the list's left column, wholly in view.
    void ExpectNameColumnInView(const char* when) const
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(notes->horizontalScrollBar()->value(), 0);
        const QRect name = Cell(kEditedRow, 0);
        EXPECT_EQ(name.left(), 0);
        EXPECT_TRUE(notes->viewport()->rect().contains(name)) << "Name cell at x " << name.left() << " width "
                                                                << name.width();
    }

    CRealPointer pointer;
    CCapDoc* doc = nullptr;
    CCapNotesView* notes = nullptr;
    QMdiSubWindow* frame = nullptr;
};

TEST_F(NotesEditOnScreenX11, EditingAValueKeepsTheNameColumnInViewAndEveryRowPainted)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(pointer.IsAvailable());
    OpenNotesWindow();
    // The window is narrower than its two columns, so the list can scroll sideways at all.
    ASSERT_GT(notes->horizontalScrollBar()->maximum(), 0) << "Notes window " << notes->viewport()->width() << " wide";
    ExpectNameColumnInView("before the edit");
    const QRect value = Cell(kEditedRow, 1);
    const QPoint target(value.left() + 20, value.center().y());

    DoubleClick(target);
    QLineEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(notes->GetEditColumn(), 1);
    EXPECT_EQ(editor->text(), kNotes[kEditedRow][1]);
    ExpectNameColumnInView("while the value is edited");
    EXPECT_TRUE(Cell(kEditedRow, 1).intersects(editor->geometry())) << "the editor covers the value's cell";
    KeepScreenshot(*frame, QStringLiteral("notes-editing"));
    const QImage editing = ViewportOnScreen();
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(ShowsText(editing, row, 0)) << "name of row " << row << " while editing";
        if (row != kEditedRow) {
            EXPECT_TRUE(ShowsText(editing, row, 1)) << "value of row " << row << " while editing";
        }
    }

    editor->selectAll();
    QTest::keyClicks(editor, "Ann");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(notes->GetEditColumn(), -1);
    EXPECT_EQ(doc->GetNotes()->GetValue(kEditedRow), "Ann");
    ExpectNameColumnInView("after Enter");
    KeepScreenshot(*frame, QStringLiteral("notes-after-edit"));
    const QImage after = ViewportOnScreen();
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(ShowsText(after, row, 0)) << "name of row " << row << " after the edit";
        EXPECT_TRUE(ShowsText(after, row, 1)) << "value of row " << row << " after the edit";
    }
}

} // namespace
