#include "headunit/ui/GridCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

struct Grid {
    Grid()
    {
        grid.SetRowCount(3);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        grid.resize(300, 200);
        grid.show();
    }
    CGridCtrl grid;
};

} // namespace

TEST(GridCtrl, AUserEditReportsTheCellAndProgramTextDoesNot)
{
    Grid g;
    QSignalSpy ends(&g.grid, &CGridCtrl::EndEdit);
    g.grid.SetItemText(1, 1, "+1");
    EXPECT_EQ(ends.count(), 0);

    g.grid.setCurrentCell(2, 1);
    g.grid.editItem(g.grid.item(2, 1));
    auto* editor = g.grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("42");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();  // the delegate commits queued
    ASSERT_EQ(ends.count(), 1);
    EXPECT_EQ(ends[0][0].toInt(), 2);
    EXPECT_EQ(ends[0][1].toInt(), 1);
    EXPECT_EQ(g.grid.GetItemText(2, 1), "42");
}

TEST(GridCtrl, FixedAndReadOnlyCellsAreNotEdited)
{
    Grid g;
    g.grid.SetItemState(1, 2, CGridCtrl::kReadOnly);
    EXPECT_FALSE(g.grid.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(g.grid.item(1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(g.grid.item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g.grid.item(2, 2)->flags() & Qt::ItemIsEditable);
    g.grid.SetEditable(false);
    EXPECT_FALSE(g.grid.item(2, 2)->flags() & Qt::ItemIsEditable);
}

TEST(GridCtrl, StateBitsReportSelectionAndReadOnly)
{
    Grid g;
    g.grid.SetItemState(1, 1, CGridCtrl::kSelected);
    g.grid.SetItemState(2, 2, CGridCtrl::kSelected | CGridCtrl::kReadOnly);
    EXPECT_EQ(g.grid.GetItemState(1, 1), CGridCtrl::kSelected);
    EXPECT_EQ(g.grid.GetItemState(2, 2), CGridCtrl::kSelected | CGridCtrl::kReadOnly);
    EXPECT_EQ(g.grid.GetItemState(1, 2), 0u);
    EXPECT_EQ(g.grid.GetItemState(9, 9), 0u);
}

namespace {

// A map-like grid: a heading row, an RPM column and 30 rows of cells, more than fit in view.
struct MapGrid {
    MapGrid()
    {
        grid.SetRowCount(31);
        grid.SetColumnCount(5);
        grid.SetColumnWidth(0, 45);
        for (int c = 1; c < 5; ++c)
            grid.SetColumnWidth(c, 50);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        const char* const headings[] = {"RPM", "Low", "Medium", "High", "WOT"};
        for (int c = 0; c < 5; ++c)
            grid.SetItemText(0, c, headings[c]);
        for (int r = 1; r < 31; ++r)
            grid.SetItemText(r, 0, QString::number(1000 + 250 * (r - 1)));
        grid.ExpandColumnsToFit();
        grid.resize(300, 200);
        grid.show();
        QApplication::processEvents();
    }
    int FilledWidth() const { return grid.verticalHeader()->width() + grid.horizontalHeader()->length(); }
    int ClientWidth() const { return grid.verticalHeader()->width() + grid.viewport()->width(); }
    CGridCtrl grid;
};

} // namespace

TEST(GridCtrl, HeadingsStayInPlaceAndTakeNoFocusWhileTheCellsScroll)
{
    MapGrid g;
    EXPECT_EQ(g.grid.horizontalHeaderItem(2)->text(), "Medium");
    EXPECT_EQ(g.grid.verticalHeaderItem(30)->text(), "8250");
    EXPECT_EQ(g.grid.findChild<QLabel*>()->text(), "RPM");
    EXPECT_EQ(g.grid.horizontalHeader()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(g.grid.verticalHeader()->focusPolicy(), Qt::NoFocus);

    g.grid.setCurrentCell(1, 1);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
        QApplication::sendEvent(&g.grid, &pageDown);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&g.grid, &down);
    }
    QApplication::processEvents();
    ASSERT_GT(g.grid.verticalScrollBar()->value(), 0) << "the cells scrolled";
    EXPECT_TRUE(g.grid.horizontalHeader()->isVisible());
    EXPECT_EQ(g.grid.horizontalHeader()->geometry().top(), g.grid.frameWidth()) << "the heading row stays on top";
    EXPECT_GE(g.grid.currentRow(), 1) << "the current cell is never a heading";
    EXPECT_GE(g.grid.currentColumn(), 1);
    // The grid keeps its own positions: the headings are still cells 0.
    EXPECT_EQ(g.grid.GetItemText(0, 2), "Medium");
    EXPECT_EQ(g.grid.GetCellRect(0, 2).top(), g.grid.horizontalHeader()->geometry().top());
}

TEST(GridCtrl, ColumnsFillTheWidthAtEverySizeAndKeepTheirTextsWhole)
{
    MapGrid g;
    for (const QSize size : {QSize(300, 200), QSize(900, 700), QSize(300, 200), QSize(520, 120)}) {
        g.grid.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(g.FilledWidth(), g.ClientWidth()) << size.width() << "x" << size.height();
        EXPECT_FALSE(g.grid.horizontalScrollBar()->isVisible()) << size.width();
        const QFontMetrics metrics = g.grid.horizontalHeader()->fontMetrics();
        EXPECT_GE(g.grid.horizontalHeader()->sectionSize(2), metrics.horizontalAdvance("Medium")) << size.width();
    }
    // Narrower than the given widths: the columns keep them and the grid scrolls sideways.
    g.grid.resize(150, 200);
    QApplication::processEvents();
    EXPECT_EQ(g.grid.GetColumnWidth(1), 50);
    EXPECT_EQ(g.grid.GetColumnWidth(0), 45);
}

TEST(GridCtrl, AltUpAndDownLeaveTheCurrentCellAndTheSelectionAlone)
{
    MapGrid g;
    g.grid.setCurrentCell(5, 2);
    g.grid.SetItemState(5, 2, CGridCtrl::kSelected);
    g.grid.SetItemState(6, 3, CGridCtrl::kSelected);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
        QApplication::sendEvent(&g.grid, &press);
        EXPECT_FALSE(press.isAccepted()) << "passed on to the grid's parents";
    }
    EXPECT_EQ(g.grid.currentRow(), 5);
    EXPECT_EQ(g.grid.GetItemState(5, 2), CGridCtrl::kSelected);
    EXPECT_EQ(g.grid.GetItemState(6, 3), CGridCtrl::kSelected);
}
