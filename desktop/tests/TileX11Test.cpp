// Window > Tile gives every window of the capture a tile of its own: none lies over another and
// each lies inside the client of the main window, above the icons however many rows of them there
// are; a maximised window takes its tile like the others. A form larger than its tile takes the
// tile's size all the same and shows scroll bars, as a form view does.
#include "DesktopFixture.h"

#include "capture/CapDoc.h"
#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "platform/docview/View.h"
#include "testing/RealDisplay.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <set>

namespace {

using korvane::testing::KeepScreenshot;

std::string Describe(const CMDIChildWnd& frame)
{
    const QRect r = frame.geometry();
    return frame.windowTitle().toStdString() + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " "
           + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

class Tile : public DesktopTest {
protected:
    struct SCase {
        const char* name;
        // Opens more of the capture's windows than it opens by itself, or changes their states.
        std::function<void(Tile&, CCapDoc&)> openMore;
        // The rows of icons the case makes, on the smallest screen as on the largest.
        int leastIconRows = 0;
    };

    void SetUp() override
    {
        DesktopTest::SetUp();
        SetCaptureDocumentFactory(nullptr);  // the real capture document and its windows
        CaptureHooks() = m_savedHooks;
        keepPlacement = true;
    }
    void TearDown() override
    {
        if (CCapDoc* doc = Capture())
            for (CCapDoc* d = doc; d; d = d->m_pNextOverlay.get())
                d->SetModifiedFlag(false);
        DesktopTest::TearDown();
    }

    std::string CaptureFile(const char* name) { return RpmRampCapture(name, 1500, 1000, 4); }

    CCapDoc* Capture() const
    {
        return app && app->IsCaptureOpen() ? dynamic_cast<CCapDoc*>(app->m_pCaptureTemplate->GetFirstDocument())
                                           : nullptr;
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

    static const std::vector<SCase>& Cases()
    {
        static const std::vector<SCase> cases = {
            {"the windows the capture opens", [](Tile&, CCapDoc&) {}},
            {"with a window minimised: the tiles leave the row of icons free",
             [](Tile&, CCapDoc& doc) {
                 if (auto* rpm = dynamic_cast<QWidget*>(doc.FindView(2)->GetParentFrame()))
                     rpm->showMinimized();
             }, 1},
            {"every graph window minimised: the tiles leave every row of icons free",
             [](Tile&, CCapDoc& doc) {
                 for (QWidget* graph : GraphFrames(doc))
                     graph->showMinimized();
             }, 2},
            {"a window maximised over the others and the icons: it takes its tile like them",
             [](Tile&, CCapDoc& doc) {
                 std::vector<QWidget*> graphs = GraphFrames(doc);
                 ASSERT_FALSE(graphs.empty());
                 QWidget* maximised = graphs.back();
                 graphs.pop_back();
                 for (QWidget* graph : graphs)
                     graph->showMinimized();
                 maximised->showMaximized();
             }, 2},
            {"every window of the capture, with an overlay and both analyses",
             [](Tile& t, CCapDoc& doc) {
                 t.ui.m_files.push_back(QString::fromStdString(t.CaptureFile("overlay.kcd")));
                 EXPECT_TRUE(t.app->ExecuteCommand(ID_OVERLAY_ADD));
                 Settle();
                 for (int id = 2; id <= 26; ++id)
                     if (!doc.FindView(id))
                         doc.OpenWindow(id, true);
             }},
        };
        return cases;
    }

    // The frames of the graph windows the capture opened (window ids 2 to 20).
    static std::vector<QWidget*> GraphFrames(CCapDoc& doc)
    {
        std::vector<QWidget*> frames;
        for (int id = 2; id <= 20; ++id)
            if (CView* view = doc.FindView(id))
                if (auto* frame = dynamic_cast<QWidget*>(view->GetParentFrame()))
                    frames.push_back(frame);
        return frames;
    }

    static int IconRows(const std::vector<CMDIChildWnd*>& frames)
    {
        std::set<int> tops;
        for (CMDIChildWnd* frame : frames)
            if (frame->isMinimized())
                tops.insert(frame->y());
        return static_cast<int>(tops.size());
    }

    // The windows the user sees: every shown frame, icons too.
    std::vector<CMDIChildWnd*> ShownFrames()
    {
        std::vector<CMDIChildWnd*> frames;
        for (CMDIChildWnd* frame : Main()->GetChildren())
            if (frame->isVisible())
                frames.push_back(frame);
        return frames;
    }

    void ExpectTileGivesEveryWindowItsOwnTile()
    {
        for (std::size_t c = 0; c < Cases().size(); ++c) {
            const SCase& tc = Cases()[c];
            SCOPED_TRACE(tc.name);
            app.reset();
            Flush();
            ASSERT_TRUE(Start({QString::fromStdString(CaptureFile("Sample1.kcd"))}));
            CCapDoc* doc = Capture();
            ASSERT_NE(doc, nullptr);
            tc.openMore(*this, *doc);
            Settle();
            ASSERT_TRUE(app->ExecuteCommand(ID_WINDOW_TILE_HORZ));
            Settle();

            QMdiArea* client = Main()->GetMdiClient();
            const QRect visible = client->viewport()->rect();
            EXPECT_FALSE(client->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(client->verticalScrollBar()->isVisible());
            const std::vector<CMDIChildWnd*> frames = ShownFrames();
            ASSERT_GE(frames.size(), 10u);
            EXPECT_GE(IconRows(frames), tc.leastIconRows);
            for (std::size_t i = 0; i < frames.size(); ++i) {
                EXPECT_TRUE(visible.contains(frames[i]->geometry())) << Describe(*frames[i]) << " outside the client";
                EXPECT_FALSE(frames[i]->isMaximized()) << Describe(*frames[i]) << " still maximised";
                for (std::size_t j = i + 1; j < frames.size(); ++j)
                    EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry()))
                        << Describe(*frames[i]) << " over " << Describe(*frames[j]);
            }
            ExpectFormsScrollInTheirTiles(frames);
            KeepScreenshot(*Main(), QStringLiteral("tiled-%1").arg(c + 1));
        }
    }

    // A form that its tile cannot hold shows scroll bars for the part it cannot. A bar for one
    // direction takes its width from the room in the other, which may then need a bar too.
    static void ExpectFormsScrollInTheirTiles(const std::vector<CMDIChildWnd*>& frames)
    {
        for (CMDIChildWnd* frame : frames) {
            auto* scroller = qobject_cast<QScrollArea*>(frame->widget());
            if (!scroller || !scroller->widget())
                continue;
            const QSize form = scroller->widget()->minimumSize().expandedTo(scroller->widget()->size());
            const QSize room = scroller->maximumViewportSize();
            bool across = form.width() > room.width();
            bool down = form.height() > room.height();
            across = across || (down && form.width() > room.width() - scroller->verticalScrollBar()->sizeHint().width());
            down = down || (across && form.height() > room.height() - scroller->horizontalScrollBar()->sizeHint().height());
            EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), across) << Describe(*frame);
            EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), down) << Describe(*frame);
        }
    }
};

TEST_F(Tile, EveryWindowGetsATileOfItsOwnInsideTheClient)
{
    ExpectTileGivesEveryWindowItsOwnTile();
}

// The Engine Monitor's form is larger than its tile once a dozen windows share the client.
TEST_F(Tile, TheEngineMonitorTakesItsTileAndScrollsItsForm)
{
    ASSERT_TRUE(Start({QString::fromStdString(CaptureFile("Sample1.kcd"))}));
    Settle();
    CCapDoc* doc = Capture();
    ASSERT_NE(doc, nullptr);
    auto* monitor = dynamic_cast<CMDIChildWnd*>(doc->FindView(0)->GetParentFrame());
    ASSERT_NE(monitor, nullptr);
    const QSize form = monitor->size();
    ASSERT_TRUE(app->ExecuteCommand(ID_WINDOW_TILE_HORZ));
    Settle();
    EXPECT_LT(monitor->height(), form.height());
    auto* scroller = qobject_cast<QScrollArea*>(monitor->widget());
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    // Scrolled down to its end, the form shows its last row of boxes whole.
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    QWidget* lastBox = scroller->widget()->findChild<QWidget*>(QStringLiteral("box52"));
    ASSERT_NE(lastBox, nullptr);
    const QRect shown(lastBox->mapTo(scroller->viewport(), QPoint(0, 0)), lastBox->size());
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), scroller->viewport()->rect().bottom());
}

class TileX11 : public Tile {};

TEST_F(TileX11, EveryWindowGetsATileOfItsOwnInsideTheClient)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    ExpectTileGivesEveryWindowItsOwnTile();
}

} // namespace
