#include "DesktopFixture.h"

#include "desktop/CapGraphView.h"
#include "desktop/graphview/ZoomDlg.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

class CapFrameCommandsTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ASSERT_TRUE(Start());
        Main()->show();
        ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
        monitor = dynamic_cast<CCapFrameWnd*>(Main()->MDIGetActive());
        ASSERT_NE(monitor, nullptr);
        ASSERT_EQ(monitor->GetWindowId(), 0);
    }

    // A graph window holding 1000 points, showing the first 101.
    CCapGraphView* OpenGraph(int id)
    {
        CCapRestorableWnd* frame = OpenWindow(app->m_pGraphTemplate, id, "Graph");
        auto* view = frame ? dynamic_cast<CCapGraphView*>(frame->GetActiveView()) : nullptr;
        if (view) {
            view->SetYFullRange(0, 100);
            view->CScrollingGraphView::SetYRange(0, 100);
            view->CScrollingGraphView::SetTotalPoints(1000);
            view->CScrollingGraphView::SetFirstVisible(0);
        }
        return view;
    }

    void Activate(CCapFrameWnd* frame) { Main()->GetMdiClient()->setActiveSubWindow(frame); }
    static CCapFrameWnd* FrameOf(CCapGraphView* view) { return dynamic_cast<CCapFrameWnd*>(view->GetParentFrame()); }

    static QAction* Find(QMenu* menu, unsigned id)
    {
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                if (QAction* found = Find(action->menu(), id))
                    return found;
            } else if (action->data().toUInt() == id) {
                return action;
            }
        }
        return nullptr;
    }

    CCapFrameWnd* monitor = nullptr;
};

TEST_F(CapFrameCommandsTest, XZoomFromTheEngineMonitorReachesEveryGraphAndYZoomNone)
{
    CCapGraphView* rpm = OpenGraph(2);
    CCapGraphView* boost = OpenGraph(12);
    ASSERT_TRUE(rpm && boost);
    Activate(monitor);
    const int visible = rpm->GetVisiblePoints();

    ASSERT_TRUE(app->ExecuteCommand(ID_ZOOM_X_IN));
    EXPECT_LT(rpm->GetVisiblePoints(), visible);
    EXPECT_EQ(boost->GetVisiblePoints(), rpm->GetVisiblePoints());

    const int zoomed = rpm->GetVisiblePoints();
    ASSERT_TRUE(app->ExecuteCommand(ID_ZOOM_Y_IN));
    double min = 0, max = 0;
    rpm->CScrollingGraphView::GetYRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    // The Y zoom still saved a zoom state everywhere: one undo restores the unchanged state.
    ASSERT_TRUE(app->ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_EQ(rpm->GetVisiblePoints(), zoomed);
    EXPECT_EQ(boost->GetVisiblePoints(), zoomed);
    ASSERT_TRUE(app->ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_EQ(rpm->GetVisiblePoints(), visible);
}

TEST_F(CapFrameCommandsTest, YZoomReachesOnlyTheActiveGraph)
{
    CCapGraphView* rpm = OpenGraph(2);
    CCapGraphView* boost = OpenGraph(12);
    ASSERT_TRUE(rpm && boost);
    Activate(FrameOf(boost));
    ASSERT_TRUE(app->ExecuteCommand(ID_ZOOM_Y_IN));
    double min = 0, max = 0;
    boost->CScrollingGraphView::GetYRange(min, max);
    EXPECT_LT(max - min, 100);
    rpm->CScrollingGraphView::GetYRange(min, max);
    EXPECT_EQ(max - min, 100);
    EXPECT_TRUE(rpm->CanUndoZoom());
}

TEST_F(CapFrameCommandsTest, UndoReachesEveryGraphOrNone)
{
    CCapGraphView* a = OpenGraph(2);
    CCapGraphView* b = OpenGraph(3);
    ASSERT_TRUE(a && b);
    a->PushZoom();
    a->CScrollingGraphView::SetVisiblePoints(21);
    Activate(FrameOf(a));
    EXPECT_FALSE(FrameOf(a)->CanUndoZoomOnAllGraphs());
    ASSERT_TRUE(app->ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_EQ(a->GetVisiblePoints(), 21);

    ASSERT_TRUE(app->ExecuteCommand(ID_ZOOM_X_OUT));
    EXPECT_TRUE(FrameOf(a)->CanUndoZoomOnAllGraphs());
    CCapGraphView* c = OpenGraph(4);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(FrameOf(a)->CanUndoZoomOnAllGraphs()) << "a new window has nothing to undo";
}

TEST_F(CapFrameCommandsTest, ScrollKeysMoveEveryGraph)
{
    CCapGraphView* a = OpenGraph(2);
    CCapGraphView* b = OpenGraph(3);
    ASSERT_TRUE(a && b);
    Activate(monitor);
    ASSERT_TRUE(app->ExecuteCommand(ID_SCROLL_END));
    EXPECT_EQ(a->GetFirstVisible(), 1000 - a->GetVisiblePoints());
    EXPECT_EQ(b->GetFirstVisible(), a->GetFirstVisible());
    ASSERT_TRUE(app->ExecuteCommand(ID_SCROLL_HOME));
    EXPECT_EQ(a->GetFirstVisible(), 0);
    ASSERT_TRUE(app->ExecuteCommand(ID_SCROLL_PAGE_RIGHT));
    EXPECT_GT(b->GetFirstVisible(), 0);
    EXPECT_EQ(b->GetFirstVisible(), a->GetFirstVisible());
}

TEST_F(CapFrameCommandsTest, MenuFromTheEngineMonitorGreysGraphItemsButNotTheViewItems)
{
    ASSERT_NE(OpenGraph(2), nullptr);
    Activate(monitor);
    std::unique_ptr<QMenu> menu(monitor->CreateCaptureMenu(monitor));
    ASSERT_NE(menu, nullptr);
    for (unsigned id : {ID_ZOOM_X_IN, ID_ZOOM_Y_FIT, ID_ZOOM_X_SPECIFIC, ID_UNDO_ZOOM, ID_REFRESH, ID_ANALYZE_DRAG,
                        ID_ANALYZE_DYNO, ID_AUTO_SCROLL, ID_OVERLAY_REMOVE_LAST, ID_CURSOR_NEXT_OVERLAY})
        EXPECT_FALSE(Find(menu.get(), id)->isEnabled()) << id;
    EXPECT_TRUE(Find(menu.get(), 79)->isEnabled());
    EXPECT_TRUE(Find(menu.get(), 79)->isChecked());
    EXPECT_FALSE(Find(menu.get(), 80)->isChecked());
    EXPECT_TRUE(Find(menu.get(), ID_WINDOW_LIST)->isEnabled());
}

TEST_F(CapFrameCommandsTest, MenuInAGraphWindowOffersZoomsAndUndoOnceEveryGraphCan)
{
    CCapGraphView* a = OpenGraph(2);
    ASSERT_NE(a, nullptr);
    Activate(FrameOf(a));
    std::unique_ptr<QMenu> menu(FrameOf(a)->CreateCaptureMenu(FrameOf(a)));
    EXPECT_TRUE(Find(menu.get(), ID_ZOOM_X_IN)->isEnabled());
    EXPECT_FALSE(Find(menu.get(), ID_UNDO_ZOOM)->isEnabled());
    FrameOf(a)->OnCaptureMenuCommand(ID_ZOOM_X_IN);
    menu.reset(FrameOf(a)->CreateCaptureMenu(FrameOf(a)));
    EXPECT_TRUE(Find(menu.get(), ID_UNDO_ZOOM)->isEnabled());
}

TEST_F(CapFrameCommandsTest, LiveCaptureGreysAnalysesAndOverlayAdd)
{
    live = true;
    std::unique_ptr<QMenu> menu(monitor->CreateCaptureMenu(monitor));
    EXPECT_FALSE(Find(menu.get(), ID_OVERLAY_ADD)->isEnabled());
    EXPECT_FALSE(Find(menu.get(), ID_ANALYZE_DRAG)->isEnabled());
    EXPECT_TRUE(Find(menu.get(), ID_AUTO_SCROLL)->isEnabled());
}

TEST_F(CapFrameCommandsTest, SpareItemTakesTheSpareNameWhenItsFunctionIsSet)
{
    app->SetSpare1Function(1);
    std::unique_ptr<QMenu> menu(monitor->CreateCaptureMenu(monitor));
    EXPECT_EQ(Find(menu.get(), 96)->text().toStdString(), app->GetSpare1Name());
    EXPECT_EQ(Find(menu.get(), 97)->text(), "Spare 2");
}

TEST_F(CapFrameCommandsTest, ViewItemOfAnOpenWindowClosesIt)
{
    ASSERT_NE(OpenGraph(2), nullptr);
    ASSERT_TRUE(monitor->IsWindowOpen(2));
    monitor->OnCaptureMenuCommand(79);
    EXPECT_FALSE(monitor->IsWindowOpen(2));
    Flush();
}

TEST_F(CapFrameCommandsTest, AutoArrangePlacesTheShownWindowsAndLeavesMinimisedOnes)
{
    CCapGraphView* a = OpenGraph(2);
    CCapGraphView* b = OpenGraph(3);
    CCapGraphView* c = OpenGraph(4);
    ASSERT_TRUE(a && b && c);
    FrameOf(c)->showMinimized();
    const QPoint minimisedAt = FrameOf(c)->pos();
    monitor->AutoArrange();

    const QRect client = Main()->GetMdiClient()->contentsRect();
    EXPECT_EQ(monitor->pos(), QPoint(0, 0));
    const int w = monitor->width();
    ASSERT_LT(w + 200, client.width());
    EXPECT_EQ(FrameOf(a)->geometry(), QRect(w, 0, client.width() - w, client.height() / 2));
    EXPECT_EQ(FrameOf(b)->geometry(), QRect(w, client.height() / 2, client.width() - w, client.height() / 2));
    EXPECT_EQ(FrameOf(c)->pos(), minimisedAt);
}

} // namespace

namespace {

TEST_F(CapFrameCommandsTest, WindowListActivatesTheChosenWindow)
{
    CCapGraphView* rpm = OpenGraph(2);
    ASSERT_NE(rpm, nullptr);
    Activate(monitor);
    QStringList listed;
    ui.m_onDialog = [&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setCurrentRow(1);
        dialog.accept();
        return int(QDialog::Accepted);
    };
    monitor->OnCaptureMenuCommand(ID_WINDOW_LIST);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[1].toStdString(), FrameOf(rpm)->GetCaption());
    EXPECT_EQ(Main()->MDIGetActive(), FrameOf(rpm));
}

} // namespace

namespace {

// The Zoom dialog is accepted as the user would press OK, with whatever the boxes hold.
void PressOkInZoomDialogs(CScriptedUi& ui)
{
    ui.m_onDialog = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
}

TEST_F(CapFrameCommandsTest, ZoomDialogAcceptedUnchangedKeepsEveryPosition)
{
    CCapGraphView* a = OpenGraph(2);
    CCapGraphView* b = OpenGraph(3);
    ASSERT_TRUE(a && b);
    Activate(FrameOf(a));
    PressOkInZoomDialogs(ui);
    const int visible = a->GetVisiblePoints();
    for (int first = 0; first + visible <= 1000; ++first) {
        a->CScrollingGraphView::SetFirstVisible(first);
        FrameOf(a)->OnCaptureMenuCommand(ID_ZOOM_X_SPECIFIC);
        ASSERT_EQ(a->GetFirstVisible(), first);
        ASSERT_EQ(b->GetFirstVisible(), first);
        ASSERT_EQ(a->GetVisiblePoints(), visible) << "first " << first;
    }
}

TEST_F(CapFrameCommandsTest, ZoomDialogOnACaptureWithoutSamplesStillSetsY)
{
    CCapGraphView* a = OpenGraph(2);
    ASSERT_NE(a, nullptr);
    a->CScrollingGraphView::SetTotalPoints(0);
    const int visible = a->GetVisiblePoints();
    Activate(FrameOf(a));
    ui.m_onDialog = [](QDialog& dialog) {
        auto& zoom = dynamic_cast<CZoomDlg&>(dialog);
        zoom.Edit(CZoomDlg::IDC_Y_FROM)->setText("20");
        zoom.Edit(CZoomDlg::IDC_Y_TO)->setText("40");
        zoom.accept();
        return zoom.result();
    };
    FrameOf(a)->OnCaptureMenuCommand(ID_ZOOM_Y_SPECIFIC);
    double yMin = 0, yMax = 0;
    a->CScrollingGraphView::GetYRange(yMin, yMax);
    EXPECT_EQ(yMin, 20.0);
    EXPECT_EQ(yMax, 40.0);
    EXPECT_EQ(a->GetVisiblePoints(), visible) << "no samples: the X range stays as it was";
    EXPECT_EQ(a->GetFirstVisible(), 0);
}

} // namespace
