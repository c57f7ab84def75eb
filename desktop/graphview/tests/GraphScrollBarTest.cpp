// The graph windows' scroll bar is painted again only when its picture changes, and then shows
// what a plain scroll bar shows.
#include "desktop/graphview/GraphScrollBar.h"
#include "testing/EventCounter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A scroll state as the graph windows set it: the range shrinks as the page grows.
struct SBarState {
    int page;
    int value;
};

class GraphScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        for (QScrollBar* bar : {static_cast<QScrollBar*>(ours), plain}) {
            bar->setFixedSize(263, 16);
            layout->addWidget(bar);
        }
        Set({500, 500});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Settle();
    }

    void Set(SBarState state)
    {
        ours->SetState(0, 1000 - state.page, state.page, 1, state.value);
        plain->setRange(0, 1000 - state.page);
        plain->setPageStep(state.page);
        plain->setValue(state.value);
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // What the window shows of a bar.
    QImage OnScreen(QScrollBar* bar) const
    {
        const QPoint at = bar->mapTo(&window, QPoint(0, 0));
        return window.screen()->grabWindow(window.winId(), at.x(), at.y(), bar->width(), bar->height()).toImage();
    }

    QWidget window;
    CGraphScrollBar* ours = new CGraphScrollBar(Qt::Horizontal);
    QScrollBar* plain = new QScrollBar(Qt::Horizontal);
};

} // namespace

TEST_F(GraphScrollBarTest, AChangeTheThumbDoesNotShowIsNotPainted)
{
    korvane::testing::CEventCounter counter(ours, QEvent::Paint);
    Set({499, 501}); // a thousandth of the range: less than a pixel of the thumb
    Settle();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(OnScreen(ours), OnScreen(plain));
}

TEST_F(GraphScrollBarTest, AChangeThatShowsIsPaintedLikeAPlainBar)
{
    const struct {
        const char* what;
        SBarState state;
    } changes[] = {
        {"thumb shorter", {300, 700}},
        {"away from the end", {300, 650}},
        {"at the start", {300, 0}},
        {"one step off the start", {300, 1}},
        {"back at the end", {300, 700}},
    };
    for (const auto& change : changes) {
        korvane::testing::CEventCounter counter(ours, QEvent::Paint);
        Set(change.state);
        Settle();
        EXPECT_GE(counter.Count(), 1) << change.what;
        EXPECT_EQ(OnScreen(ours), OnScreen(plain)) << change.what;
    }
}
