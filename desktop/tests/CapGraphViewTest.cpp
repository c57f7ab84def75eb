#include "DesktopFixture.h"

#include "desktop/capturewindows/CapGraphView.h"

#include <QContextMenuEvent>

namespace {

class CMenuRecorder : public QWidget {
public:
    std::vector<QPoint> menus;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { menus.push_back(event->globalPos()); }
};

TEST(CapGraphViewTest, RightClickGoesToTheFrameAtTheSamePoint)
{
    CMenuRecorder frame;
    auto* view = new CCapGraphView;
    view->setParent(&frame);
    frame.resize(300, 200);
    view->resize(300, 200);
    frame.show();
    const QPoint at(50, 40);
    const QPoint global = view->viewport()->mapToGlobal(at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(view->viewport(), &event);
    ASSERT_EQ(frame.menus.size(), 1u);
    EXPECT_EQ(frame.menus[0], global);
}

TEST_F(DesktopTest, GraphWindowsHoldAGraphViewWhoseRangeIsSavedWithTheWindow)
{
    ASSERT_TRUE(Start());
    Main()->show();
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    CCapRestorableWnd* frame = OpenWindow(app->m_pGraphTemplate, 12, "Boost (PSI)");
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CCapGraphView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SetYFullRange(0, 30);
    view->SetYRange(10, 20);
    frame->DestroyWindow();
    double min = 0, max = 0;
    ASSERT_TRUE(app->GetWindowYRange(12, min, max));
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);
}

}  // namespace
