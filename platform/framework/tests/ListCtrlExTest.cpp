// The report list's texts, the title tip's rule and placement, its colours and when it hides.
#include "platform/framework/ListCtrlEx.h"
#include "platform/framework/tests/TitleTipCheck.h"
#include "testing/RealDisplay.h"
#include "testing/RealPointer.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kFirstWidth = 180;
constexpr int kSecondWidth = 70;

class ListCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list.resize(400, 200);
        m_list.SetFullRowSel(true);
        m_list.InsertColumn(0, "Parameter", LVCFMT_LEFT, kFirstWidth);
        m_list.InsertColumn(1, "Value", LVCFMT_LEFT, kSecondWidth);
        for (int i = 0; i < 3; ++i) {
            m_list.InsertItem(i, QString("Row %1").arg(i));
            m_list.SetItemText(i, 1, QString::number(i));
        }
        m_list.show();
        QApplication::setActiveWindow(&m_list);
        m_list.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    QPoint CellCentre(int item, int order) const { return m_list.GetCellRect(item, order).center(); }

    CListCtrlEx m_list;
};

TEST_F(ListCtrlExTest, RowsKeepTheirTextsAndItemData)
{
    m_list.SetItemData(1, 41);
    EXPECT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(m_list.GetItemText(1, 0), "Row 1");
    EXPECT_EQ(m_list.GetItemTextByOrder(2, 1), "2");
    EXPECT_EQ(m_list.GetItemData(1), 41);
    EXPECT_FALSE(m_list.SetItemText(7, 1, "x"));
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.GetItemText(0, 0), "Row 1");
    EXPECT_FALSE(m_list.DeleteItem(5));
}

TEST_F(ListCtrlExTest, CellsAreFoundByDisplayPosition)
{
    int item = -1;
    int order = -1;
    ASSERT_TRUE(m_list.HitTestCell(CellCentre(1, 1), &item, &order));
    EXPECT_EQ(item, 1);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(m_list.GetColumnWidthByOrder(0), kFirstWidth);
    EXPECT_EQ(m_list.GetColumnWidthByOrder(2), 0);
    EXPECT_EQ(m_list.GetCellRect(0, 1).left(), kFirstWidth);
    EXPECT_EQ(m_list.GetCellRect(0, 1).width(), kSecondWidth);

    // Past the last column and below the last row there is no cell.
    EXPECT_FALSE(m_list.HitTestCell(QPoint(kFirstWidth + kSecondWidth + 10, CellCentre(0, 0).y()), &item, &order));
    EXPECT_EQ(order, -1);
    EXPECT_FALSE(m_list.HitTestCell(QPoint(10, m_list.viewport()->height() - 2), &item, &order));
    EXPECT_EQ(item, -1);
}

TEST_F(ListCtrlExTest, TipShowsOnlyForTextsWiderThanTheCellMinusTwelvePixels)
{
    // The first column's cell starts 2 pixels further left, so it holds 2 pixels more.
    struct Case {
        int order;
        int narrower;  // pixels the column is narrower than the text fits in
        bool shown;
    };
    const QString text = "Calculated load value";
    const int cx = QFontMetrics(m_list.font()).horizontalAdvance(text);
    for (const Case& c : {Case{1, 0, false}, Case{1, 1, true}, Case{0, 0, false}, Case{0, 1, true}}) {
        m_list.HideTitleTip();
        m_list.setColumnWidth(c.order, cx + 12 - (c.order == 0 ? 2 : 0) - c.narrower);
        m_list.SetItemText(1, c.order, text);
        m_list.ShowTitleTip(CellCentre(1, c.order));
        EXPECT_EQ(m_list.GetTitleTip().isVisible(), c.shown) << "order " << c.order << " narrower " << c.narrower;
    }
}

TEST_F(ListCtrlExTest, TipCoversTheCellJustRightOfItsEdgeAndAboveItsTop)
{
    const QString text(60, 'W');
    for (int order : {0, 1}) {
        m_list.SetItemText(2, order, text);
        m_list.HideTitleTip();
        m_list.ShowTitleTip(CellCentre(2, order));
        ASSERT_TRUE(m_list.GetTitleTip().isVisible());
        const QRect cell = m_list.GetCellRect(2, order);
        const QPoint cellOnScreen = m_list.viewport()->mapToGlobal(cell.topLeft());
        const QRect tip = m_list.GetTitleTip().geometry();
        EXPECT_EQ(tip.left() - cellOnScreen.x(), order == 0 ? 1 : 3);
        EXPECT_EQ(tip.top() - cellOnScreen.y(), -1);
        EXPECT_EQ(tip.width(), QFontMetrics(m_list.font()).horizontalAdvance(text) + 6);
        EXPECT_EQ(m_list.GetTitleTip().GetTitle(), text);
    }
}

TEST_F(ListCtrlExTest, TipTakesTheColoursOfItsRow)
{
    m_list.SetTextColor(Qt::red);
    m_list.SetTextBkColor(Qt::yellow);
    const QString text(60, 'W');
    m_list.SetItemText(0, 1, text);
    m_list.SetItemText(1, 1, text);
    m_list.SetItemSelected(1, true);

    m_list.ShowTitleTip(CellCentre(0, 1));
    EXPECT_EQ(m_list.GetTitleTip().GetTextColor(), QColor(Qt::red));
    EXPECT_EQ(m_list.GetTitleTip().GetBkColor(), QColor(Qt::yellow));

    m_list.ShowTitleTip(CellCentre(1, 1));
    ASSERT_TRUE(m_list.GetTitleTip().isVisible());
    EXPECT_EQ(m_list.GetTitleTip().GetTextColor(), m_list.palette().color(QPalette::HighlightedText));
    EXPECT_EQ(m_list.GetTitleTip().GetBkColor(), m_list.palette().color(QPalette::Highlight));
}

TEST_F(ListCtrlExTest, MovesWithAButtonOrShiftOrCtrlShowNoTip)
{
    m_list.SetItemText(0, 1, QString(60, 'W'));
    const QPoint point = CellCentre(0, 1);
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier}) {
        QTest::mouseMove(m_list.viewport(), point);
        QMouseEvent move(QEvent::MouseMove, point, m_list.viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, held);
        m_list.HideTitleTip();
        QApplication::sendEvent(m_list.viewport(), &move);
        EXPECT_FALSE(m_list.GetTitleTip().isVisible());
    }
    QMouseEvent plain(QEvent::MouseMove, point, m_list.viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(m_list.viewport(), &plain);
    EXPECT_TRUE(m_list.GetTitleTip().isVisible());
}

TEST_F(ListCtrlExTest, KeyHidesTheTipReachesTheListAndNotifiesTheParent)
{
    m_list.SetItemText(0, 1, QString(60, 'W'));
    m_list.setCurrentItem(m_list.topLevelItem(0));
    m_list.ShowTitleTip(CellCentre(0, 1));
    ASSERT_TRUE(m_list.GetTitleTip().isVisible());
    QSignalSpy notified(&m_list, &CListCtrlEx::Notified);

    QTest::keyClick(&m_list, Qt::Key_Down);
    EXPECT_FALSE(m_list.GetTitleTip().isVisible());
    EXPECT_EQ(m_list.currentItem(), m_list.topLevelItem(1));
    ASSERT_EQ(notified.count(), 1);
    EXPECT_EQ(notified.at(0).at(0).toInt(), CListCtrlEx::kNotifyCode);
}

TEST_F(ListCtrlExTest, MovingToAnotherCellHidesTheTipAndLosingTheFocusToo)
{
    m_list.SetItemText(0, 1, QString(60, 'W'));
    m_list.ShowTitleTip(CellCentre(0, 1));
    ASSERT_TRUE(m_list.GetTitleTip().isVisible());
    m_list.ShowTitleTip(CellCentre(1, 1));
    EXPECT_FALSE(m_list.GetTitleTip().isVisible());

    m_list.ShowTitleTip(CellCentre(0, 1));
    ASSERT_TRUE(m_list.GetTitleTip().isVisible());
    m_list.clearFocus();
    EXPECT_FALSE(m_list.GetTitleTip().isVisible());
    // Without the keyboard focus in the application no tip shows at all.
    QApplication::setActiveWindow(nullptr);
    QWidget* focus = QApplication::focusWidget();
    if (focus)
        focus->clearFocus();
    m_list.ShowTitleTip(CellCentre(0, 1));
    EXPECT_FALSE(m_list.GetTitleTip().isVisible());
}

TEST_F(ListCtrlExTest, ClickSelectsAndReportsTheRowAltClickEditsTheFirstColumnOnly)
{
    QSignalSpy clicked(&m_list, &CListCtrlEx::ItemClicked);
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
    EXPECT_TRUE(m_list.IsItemSelected(2));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);

    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, Qt::AltModifier, CellCentre(0, 1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_list.IsItemSelected(2));
    EXPECT_FALSE(m_list.IsItemSelected(0));
    EXPECT_TRUE(m_list.IsEditingLabel());
    const auto* editor = m_list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Row 0");
    EXPECT_LT(editor->geometry().left(), kFirstWidth);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ListCtrlExTest, AltClickBelowTheRowsDoesNothing)
{
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(10, m_list.viewport()->height() - 2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_list.IsEditingLabel());
}

TEST_F(ListCtrlExTest, SelectedRowIsHighlightedToTheRightEdgeWhileFocusedOrAlwaysShown)
{
    m_list.SetItemSelected(1, true);
    const QRect row = m_list.GetCellRect(1, 0);
    const QPoint pastColumns(m_list.viewport()->width() - 3, row.center().y());
    const QColor highlight = m_list.palette().color(QPalette::Highlight);

    EXPECT_EQ(m_list.viewport()->grab().toImage().pixelColor(pastColumns), highlight);

    m_list.clearFocus();
    EXPECT_FALSE(m_list.IsRowHighlighted(1));
    EXPECT_NE(m_list.viewport()->grab().toImage().pixelColor(pastColumns), highlight);

    m_list.SetShowSelAlways(true);
    EXPECT_TRUE(m_list.IsRowHighlighted(1));
    EXPECT_EQ(m_list.viewport()->grab().toImage().pixelColor(pastColumns), highlight);
}

TEST_F(ListCtrlExTest, FullRowSelectionReportsOnlyChanges)
{
    EXPECT_FALSE(m_list.SetFullRowSel(true));
    EXPECT_TRUE(m_list.SetFullRowSel(false));
    EXPECT_FALSE(m_list.GetFullRowSel());
    EXPECT_TRUE(m_list.SetFullRowSel(true));
}

// A list with a cut cell on the first of a dialog's two pages, and the focus on a button beside
// it (as after a click on a radio button of the page), so that the list losing the focus does
// not hide its tip: only the list leaving the screen can.
class TitleTipHost {
public:
    TitleTipHost()
        : m_pDialog(std::make_unique<QDialog>())
        , m_pTabs(new QTabWidget(m_pDialog.get()))
    {
        auto* page = new QWidget;
        m_pList = new CListCtrlEx(page);
        m_pButton = new QPushButton("Advanced", page);
        auto* column = new QVBoxLayout(page);
        column->addWidget(m_pList);
        column->addWidget(m_pButton);
        m_pTabs->addTab(page, "Information");
        m_pTabs->addTab(new QWidget, "Stored Trouble Codes");
        (new QVBoxLayout(m_pDialog.get()))->addWidget(m_pTabs);

        m_pList->SetFullRowSel(true);
        m_pList->InsertColumn(0, "Parameter", LVCFMT_LEFT, kFirstWidth);
        m_pList->InsertColumn(1, "Value", LVCFMT_LEFT, kSecondWidth);
        m_pList->InsertItem(0, "Mode 1 PIDs Supported");
        m_pList->SetItemText(0, 1, "1,3,4,5,6,7,11,12,13,14,15,16,17,19,20,24,28");
        m_pDialog->resize(400, 300);
        m_pDialog->show();
        QApplication::setActiveWindow(m_pDialog.get());
        m_pButton->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }

    bool ShowTip()
    {
        m_pList->ShowTitleTip(m_pList->GetCellRect(0, 1).center());
        return m_pList->GetTitleTip().isVisible();
    }

    std::unique_ptr<QDialog> m_pDialog;
    QTabWidget* m_pTabs;
    CListCtrlEx* m_pList = nullptr;
    QPushButton* m_pButton = nullptr;
};

TEST(TitleTipHostTest, TipHidesWheneverItsListLeavesTheScreen)
{
    struct Case {
        const char* what;
        std::function<void(TitleTipHost&)> leave;
    };
    const Case cases[] = {
        {"the list hidden", [](TitleTipHost& host) { host.m_pList->hide(); }},
        {"its page switched away", [](TitleTipHost& host) { host.m_pTabs->setCurrentIndex(1); }},
        {"its dialog closed", [](TitleTipHost& host) { host.m_pDialog->reject(); }},
        {"its dialog hidden", [](TitleTipHost& host) { host.m_pDialog->hide(); }},
        {"its dialog minimised", [](TitleTipHost& host) { host.m_pDialog->showMinimized(); }},
        {"its window destroyed", [](TitleTipHost& host) { host.m_pDialog.reset(); }},
    };
    for (const Case& c : cases) {
        TitleTipHost host;
        ASSERT_TRUE(host.ShowTip()) << c.what;
        c.leave(host);
        QCoreApplication::processEvents();
        EXPECT_FALSE(korvane::testing::AnyTitleTipShown()) << c.what;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.what;
    }
}

TEST(TitleTipHostTest, AListOffTheScreenShowsNoTipAndBackOnItShowsItAgain)
{
    TitleTipHost host;
    host.m_pTabs->setCurrentIndex(1);
    EXPECT_FALSE(host.ShowTip());
    host.m_pTabs->setCurrentIndex(0);
    EXPECT_TRUE(host.ShowTip());
}

// On a real display the tip is a window of its own under the pointer: the server must not take
// the pointer from the list for it, or the list hears Leave, hides the tip and shows it again
// on the next move.
class TitleTipX11 : public ListCtrlExTest {
protected:
    QPoint Global(int item, int order) const { return m_list.viewport()->mapToGlobal(CellCentre(item, order)); }
    bool WaitForTip(bool visible)
    {
        for (int i = 0; i < 50 && m_list.GetTitleTip().isVisible() != visible; ++i)
            QTest::qWait(20);
        return m_list.GetTitleTip().isVisible() == visible;
    }
};

// Counts the times a widget is hidden.
class HideCounter : public QObject {
public:
    explicit HideCounter(QWidget& widget) { widget.installEventFilter(this); }
    int m_nHides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_nHides += event->type() == QEvent::Hide;
        return false;
    }
};

TEST_F(TitleTipX11, StaysUnderThePointerWhileItRestsOrMovesOnTheCutCell)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    korvane::testing::CRealPointer pointer;
    ASSERT_TRUE(pointer.IsAvailable());
    m_list.activateWindow();
    m_list.setFocus();
    QTest::qWait(50);
    m_list.SetItemText(0, 1, QString(60, 'W'));

    pointer.MoveTo(Global(0, 1));
    ASSERT_TRUE(WaitForTip(true));
    HideCounter hides(m_list.GetTitleTip());
    QTest::qWait(300);
    for (int dx : {2, 4, -3, 1}) {
        pointer.MoveTo(Global(0, 1) + QPoint(dx, 1));
        QTest::qWait(60);
    }
    EXPECT_TRUE(m_list.GetTitleTip().isVisible());
    EXPECT_EQ(hides.m_nHides, 0) << "the tip flickered";
    EXPECT_EQ(m_list.GetTitleTip().GetTitle(), QString(60, 'W'));
    korvane::testing::KeepScreenshot(m_list, QStringLiteral("list-title-tip"));

    pointer.MoveTo(Global(1, 0));  // a cell whose text fits
    EXPECT_TRUE(WaitForTip(false));
    pointer.MoveTo(m_list.mapToGlobal(QPoint(m_list.width() + 40, 10)));
    pointer.MoveTo(Global(0, 1));
    EXPECT_TRUE(WaitForTip(true)) << "and back on the cut cell";
    pointer.MoveTo(m_list.mapToGlobal(QPoint(m_list.width() + 40, m_list.height() + 40)));
    EXPECT_TRUE(WaitForTip(false)) << "leaving the list hides it";
}

}  // namespace
