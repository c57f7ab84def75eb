// The editable report list: fitting texts to columns, editing any cell in place, the notes
// exchange and how rows are drawn.
#include "desktop/capturewindows/ListEditCtrl.h"
#include "desktop/capturewindows/ListEditView.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fills a real list on screen with three known rows, then works it with simulated mouse and keys.
// The cell under a position decides which column is edited, so the tests compute their points from
// the list's own layout with CellCentre. OpenEditor finds the text field that an edit puts into
// the viewport, and GetEditColumn tells which column is being edited, or -1 for none. Other tests
// exchange notes with the list or read single pixels to see how rows are drawn.
constexpr int kNameWidth = 100;
// Together with the name column this makes 250 pixels, so points further right lie beyond the
// columns; Fill makes the list 400 wide to leave such room.
constexpr int kValueWidth = 150;

// A shown list with the columns "Name" and "Value" and three rows.
template <typename List>
void Fill(List& list)
{
    // Columns come before rows, since the text of a cell needs its column to exist.
    list.InsertColumn(0, "Name", kNameWidth);
    list.InsertColumn(1, "Value", kValueWidth);
    const char* rows[][2] = {{"Driver", "Sam"}, {"Track", "Oakfield"}, {"Fuel", "98"}};
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, rows[i][0]);
        list.SetItemText(i, 1, rows[i][1]);
    }
    list.resize(400, 300);
    list.show();
    // Cell positions are used right after this, so the list has to be laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
}

QPoint CellCentre(const CListEditCtrl& list, int row, int column)
{
    // The rectangle is in coordinates of the viewport, so the point suits both mouse events sent
    // to the viewport and pixels of its picture.
    return list.visualRect(list.model()->index(row, column)).center();
}

QLineEdit* OpenEditor(const CListEditCtrl& list)
{
    // Hidden fields are passed over, because Qt may delete a closed editor some time later and it
    // can still be among the children.
    for (QLineEdit* edit : list.viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

TEST(ListEditCtrlFitText, ShortensToTheLongestPrefixThatFitsWithDots)
{
    // Widths are measured with the same font that is handed to the function, so the cases hold for
    // any font of the platform.
    const QFontMetrics fm(QApplication::font());
    const QString text = QStringLiteral("Oakfield Raceway");
    const int dots = fm.horizontalAdvance(QStringLiteral("..."));
    // The room for "Oakf" plus the dots gives exactly four characters. At least one character is
    // kept whatever the width, so "W" in one pixel becomes "W...", longer than the text itself,
    // while an empty text stays empty.
    struct Case {
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {QString(), 0, QString()},
        {text, fm.horizontalAdvance(text), text},  // fits exactly: drawn whole
        {text, fm.horizontalAdvance(text) + 50, text},
        {text, fm.horizontalAdvance(QStringLiteral("Oakf")) + dots, QStringLiteral("Oakf...")},
        {text, 0, QStringLiteral("O...")},          // too narrow for anything: first character
        {QStringLiteral("W"), 1, QStringLiteral("W...")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CListEditCtrl::FitTextToWidth(fm, c.text, c.width), c.expected)
            << c.text.toStdString() << " in " << c.width;
    }
}

TEST(ListEditCtrlFitText, LongTextIsShortenedWithoutLimit)
{
    const QFontMetrics fm(QApplication::font());
    const QString text(5000, QChar('x'));
    const QString fitted = CListEditCtrl::FitTextToWidth(fm, text, 200);
    EXPECT_TRUE(fitted.endsWith("..."));
    // However much is cut off, the dots are counted in the width that has to fit.
    EXPECT_LE(fm.horizontalAdvance(fitted), 200);
}

TEST(ListEditCtrl, EditingACellInPlace)
{
    // Each case edits one cell of the second row; the last two texts are what that row must hold
    // afterwards. Escape and an empty text both leave the old content.
    struct Case {
        const char* what;
        int column;
        bool clear;
        QString typed;
        Qt::Key end;
        const char* name;
        const char* value;
    } cases[] = {
        {"value, Enter", 1, true, "Rick", Qt::Key_Return, "Track", "Rick"},
        {"name, Enter", 0, true, "Circuit", Qt::Key_Return, "Circuit", "Oakfield"},
        {"appended text", 1, false, " East", Qt::Key_Return, "Track", "Oakfield East"},
        {"Escape keeps the cell", 1, true, "Rick", Qt::Key_Escape, "Track", "Oakfield"},
        {"an empty text keeps the cell", 1, true, "", Qt::Key_Return, "Track", "Oakfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for every case, so that one edit can't affect the next.
        CListEditCtrl list;
        Fill(list);
        // Made current beforehand, so the checks at the end show that finishing an edit clears
        // both selection and current row.
        list.setCurrentItem(list.topLevelItem(1));

        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellCentre(list, 1, c.column));
        QLineEdit* editor = OpenEditor(list);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(list.GetEditColumn(), c.column);
        EXPECT_EQ(editor->text(), QString::fromLatin1(list.GetItemText(1, c.column, 255)));
        EXPECT_TRUE(list.visualRect(list.model()->index(1, c.column)).intersects(editor->geometry()));
        if (c.clear)
            editor->clear();
        // Puts the cursor behind the text and drops any selection; otherwise typing " East" could
        // replace "Oakfield" instead of extending it.
        editor->end(false);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, c.end);
        // Lets the closing of the editor run to its end before the list is looked at.
        QApplication::processEvents();

        EXPECT_EQ(list.GetItemText(1, 0, 255), c.name);
        EXPECT_EQ(list.GetItemText(1, 1, 255), c.value);
        EXPECT_EQ(list.GetItemText(0, 1, 255), "Sam");
        EXPECT_EQ(list.GetEditColumn(), -1);
        EXPECT_FALSE(list.topLevelItem(1)->isSelected());
        EXPECT_FALSE(list.currentIndex().isValid());
    }
}

TEST(ListEditCtrl, DoubleClickOutsideEveryCellOpensNoEditor)
{
    CListEditCtrl list;
    Fill(list);
    const QRect last = list.visualRect(list.model()->index(2, 0));
    // Both points are still inside the 400 x 300 list: the second one is at 100 + 150 + 30 = 280
    // pixels.
    const QPoint points[] = {
        {last.center().x(), last.bottom() + 40},       // below the last row
        {kNameWidth + kValueWidth + 30, last.center().y()},  // right of the last column
    };
    for (const QPoint& p : points) {
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, p);
        EXPECT_EQ(OpenEditor(list), nullptr);
        EXPECT_EQ(list.GetEditColumn(), -1);
    }
}

TEST(ListEditCtrl, TheListsOwnStartEditsTheCellUnderTheMouseOfThatRowOnly)
{
    CListEditCtrl list;
    Fill(list);
    list.setFocus();
    list.setCurrentItem(list.topLevelItem(0));

    // F2 acts on the current row, which is the first, while the mouse is over the third. The
    // column is taken from the mouse, so with the two in different rows no edit may start.
    QCursor::setPos(list.viewport()->mapToGlobal(CellCentre(list, 2, 1))); // another row
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_EQ(OpenEditor(list), nullptr);

    QCursor::setPos(list.viewport()->mapToGlobal(CellCentre(list, 0, 1)));
    // Some platforms ignore requests to move the mouse; the rest of the test would then depend on
    // where it happens to be.
    if (list.viewport()->mapFromGlobal(QCursor::pos()) != CellCentre(list, 0, 1))
        GTEST_SKIP() << "this platform does not move the mouse";
    QTest::keyClick(&list, Qt::Key_F2);
    ASSERT_NE(OpenEditor(list), nullptr);
    EXPECT_EQ(list.GetEditColumn(), 1);
    EXPECT_EQ(OpenEditor(list)->text(), "Sam");
}

TEST(ListEditCtrl, RefillingDuringAnEditEndsItAndLeavesTheListEditable)
{
    CListEditCtrl list;
    Fill(list);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellCentre(list, 1, 1));
    ASSERT_NE(OpenEditor(list), nullptr);

    CNotesArray notes;
    notes.Add("Driver", "Rick");
    // Replaces the rows under the open editor. The edit must end with that, or the list would go
    // on believing that a column is being edited.
    notes.FillListCtrl(list);
    QApplication::processEvents();
    EXPECT_EQ(list.GetEditColumn(), -1);
    EXPECT_EQ(OpenEditor(list), nullptr);

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellCentre(list, 0, 1));
    ASSERT_NE(OpenEditor(list), nullptr);
    // The new edit starts from the refilled text, not from "Sam", which stood there before.
    EXPECT_EQ(OpenEditor(list)->text(), "Rick");
}

TEST(ListEditCtrl, NotesExchangeThroughTheList)
{
    CNotesArray notes;
    notes.Add("Driver", "Sam");
    // A single byte above 127 in the name and a value longer than a cell can give back, to test
    // both limits of the exchange.
    notes.Add("Caf\xE9", std::string(300, 'v'));
    CListEditCtrl list;
    notes.SetupListColumns(list, true);
    notes.FillListCtrl(list);

    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerItem()->text(0), "Field Name");
    EXPECT_EQ(list.headerItem()->text(1), "Default Value");
    // Always fifty rows, although there are two notes; the others are empty, as the name at index
    // 49 shows below.
    EXPECT_EQ(list.topLevelItemCount(), 50);
    EXPECT_EQ(list.topLevelItem(1)->text(0), QString::fromUtf8("Caf\u00E9")); // 8-bit text as Latin-1

    list.SetItemText(0, 1, "Rick");
    CNotesArray back;
    back.ReadListCtrl(list);
    EXPECT_EQ(back.GetValue(0), "Rick");
    EXPECT_EQ(back.GetName(1), "Caf\xE9");
    EXPECT_EQ(back.GetValue(1), std::string(255, 'v')); // the list's limit of a cell's text
    EXPECT_EQ(back.GetName(49), "");

    // The last argument limits the length of the text: two characters of "Rick".
    EXPECT_EQ(list.GetItemText(0, 1, 2), "Ri");
    // Valid rows are 0 to 49. Reading beyond them gives an empty text, and writing beyond them
    // adds no row.
    EXPECT_EQ(list.GetItemText(50, 0, 255), ""); // no such row
    list.SetItemText(60, 1, "ignored");
    EXPECT_EQ(list.topLevelItemCount(), 50);
}

// The colour of a pixel of the list's viewport.
QColor Pixel(CListEditCtrl& list, QPoint p)
{
    // Renders the viewport afresh, so the picture shows the present state even if a repaint is
    // still pending.
    return list.viewport()->grab().toImage().pixelColor(p);
}

TEST(ListEditCtrl, HighlightEndsWithTheColumnsInTheListAndNearTheRightEdgeInTheView)
{
    CListEditCtrl list;
    Fill(list);
    CListEditView view;
    Fill(view);
    const QColor highlight = list.palette().color(QPalette::Highlight);
    // The cast gives both pointers the same type, which the list in braces needs.
    for (CListEditCtrl* l : {&list, static_cast<CListEditCtrl*>(&view)})
        l->topLevelItem(0)->setSelected(true);
    const int y = CellCentre(list, 0, 0).y();
    // 270 pixels: right of both columns, but inside the viewport.
    const int beyond = kNameWidth + kValueWidth + 20;

    EXPECT_EQ(Pixel(list, {kNameWidth / 2, y}), highlight);
    EXPECT_NE(Pixel(list, {beyond, y}), highlight);
    EXPECT_EQ(Pixel(view, {beyond, y}), highlight);
    // In the view the highlight runs on past the columns and stops just short of the edge: the
    // third pixel from the right still has it, the last one doesn't.
    EXPECT_EQ(Pixel(view, {view.viewport()->width() - 3, y}), highlight);
    EXPECT_NE(Pixel(view, {view.viewport()->width() - 1, y}), highlight);
    EXPECT_NE(Pixel(view, {beyond, CellCentre(view, 1, 0).y()}), highlight); // unselected row
}

TEST(ListEditCtrl, NoRowIsHighlightedWhileACellIsEdited)
{
    CListEditCtrl list;
    Fill(list);
    list.topLevelItem(0)->setSelected(true);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellCentre(list, 1, 1));
    ASSERT_NE(OpenEditor(list), nullptr);
    const QColor highlight = list.palette().color(QPalette::Highlight);
    // The same spot in the first row that shows the highlight in the test above when no cell is
    // being edited.
    EXPECT_NE(Pixel(list, {kNameWidth / 2, CellCentre(list, 0, 0).y()}), highlight);
}

// A double click as the window system delivers it: a click, then a press that is a double
// click. The list's view asks to scroll to the clicked cell once the double-click time is over.
void DoubleClickAndWait(CListEditCtrl& list, QPoint p)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, p);
    QTest::qWait(QApplication::doubleClickInterval() + 300);
}

TEST(ListEditCtrl, AClickOrAnEditInAColumnWiderThanTheListKeepsTheFirstColumnInView)
{
    enum class Action { Click, Edit };
    const struct Case {
        const char* what;
        bool view;
        Action action;
    } cases[] = {
        {"list, click", false, Action::Click},
        {"list, edit", false, Action::Edit},
        {"view, click", true, Action::Click},
        {"view, edit", true, Action::Edit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListEditCtrl plain;
        CListEditView view;
        CListEditCtrl& list = c.view ? static_cast<CListEditCtrl&>(view) : plain;
        Fill(list);
        list.resize(kNameWidth + kValueWidth / 2, 200); // the Value column runs past the right edge
        QApplication::processEvents();
        ASSERT_GT(list.horizontalScrollBar()->maximum(), 0);
        const QPoint value(kNameWidth + 10, CellCentre(list, 1, 1).y());
        const auto expectNameInView = [&list](const char* when) {
            EXPECT_EQ(list.horizontalScrollBar()->value(), 0) << when;
            EXPECT_EQ(list.visualRect(list.model()->index(1, 0)).left(), 0) << when;
        };

        if (c.action == Action::Click) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, value);
            QTest::qWait(QApplication::doubleClickInterval() + 300);
            expectNameInView("after the click");
            continue;
        }
        DoubleClickAndWait(list, value);
        QLineEdit* editor = OpenEditor(list);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(list.GetEditColumn(), 1);
        expectNameInView("while editing");
        EXPECT_EQ(editor->geometry().left(), kNameWidth) << "the editor stays over its cell";
        // The other rows' names and values are painted: their cells hold more than the background.
        const QImage shot = list.viewport()->grab().toImage();
        for (int row : {0, 2}) {
            for (int column : {0, 1}) {
                const QRect cell = list.visualRect(list.model()->index(row, column)) & list.viewport()->rect();
                bool painted = false;
                for (int x = cell.left(); x <= cell.right() && !painted; ++x)
                    painted = shot.pixelColor(x, cell.center().y()) != list.palette().color(QPalette::Base);
                EXPECT_TRUE(painted) << "row " << row << ", column " << column;
            }
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        expectNameInView("after Enter");
    }
}

} // namespace
