// The drag-race and dyno windows as the capture opens them: their templates make the real
// views, which take the window id from their frame and fit the frame to the form.
#include "desktop/CapDragAnalysisView.h"
#include "desktop/CapDynoAnalysisView.h"
#include "desktop/DynoGraphWnd.h"
#include "desktop/tests/DesktopFixture.h"
#include "testing/FormInspection.h"

#include "capture/CapDoc.h"
#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

using AnalysisWindowsTest = DesktopTest;

TEST_F(AnalysisWindowsTest, CaptureOpensTheAnalysisViewsWithTheirWindowIds)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(File("run1.kcd")), nullptr);
    CCapRestorableWnd* drag = OpenWindow(app->m_pDragTemplate, 25, "Drag Race Analysis");
    CCapRestorableWnd* dyno = OpenWindow(app->m_pDynoTemplate, 26, "Dyno Analysis");
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(dyno, nullptr);
    auto* dragView = dynamic_cast<CCapDragAnalysisView*>(drag->GetActiveView());
    auto* dynoView = dynamic_cast<CCapDynoAnalysisView*>(dyno->GetActiveView());
    ASSERT_NE(dragView, nullptr);
    ASSERT_NE(dynoView, nullptr);
    EXPECT_EQ(dragView->m_nWindowId, 25);
    EXPECT_EQ(dynoView->m_nWindowId, 26);
    EXPECT_EQ(dynoView->GetChart()->m_nChannel, 26);
    EXPECT_FALSE(dragView->AddSummaryButton()->isEnabled());
    // Without analyses behind the document the drag view's Calculate does nothing; the dyno
    // view still checks its inputs (no pull was chosen: both times are 0).
    dragView->OnCalculate();
    dynoView->OnCalculate();
    EXPECT_EQ(ui.m_messages, QStringList{CCapDynoAnalysisView::kInvalidTimes});
}

// A real capture of half a minute, opened in KorvaneW with its graph windows.
class AnalysisOfARealCaptureTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        SetCaptureDocumentFactory(nullptr);
        CStandInView::s_bOpenedByCaptures = false;
        CaptureHooks() = m_savedHooks;
        ASSERT_TRUE(Start());
        Main()->show();
        std::vector<CDataPoint> samples(750);
        const std::string path = (dir.path() + "/pull.kcd").toStdString();
        std::string error;
        ASSERT_TRUE(SaveCaptureFile(path, 1, samples, CNotesArray(), CMainUnit(), error)) << error;
        doc = dynamic_cast<CCapDoc*>(app->OpenDocumentFile(path));
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->FindView(2), nullptr);
        graph = dynamic_cast<QMdiSubWindow*>(doc->FindView(2)->GetParentFrame());
    }
    // The command as the toolbar sends it, with the graph window active.
    void AnalyzeFromTheToolbar(unsigned command)
    {
        Main()->GetMdiClient()->setActiveSubWindow(graph);
        ASSERT_TRUE(app->ExecuteCommand(command));
        QCoreApplication::processEvents();
    }
    int FramesOf(int id) const
    {
        int frames = 0;
        for (CView* view : doc->GetViews())
            frames += view->GetParentFrame() && view->GetParentFrame()->GetWindowId() == id;
        return frames;
    }

    CCapDoc* doc = nullptr;
    QMdiSubWindow* graph = nullptr;
};

TEST_F(AnalysisOfARealCaptureTest, TheDynoCommandBringsTheOpenDynoWindowForward)
{
    AnalyzeFromTheToolbar(ID_ANALYZE_DYNO);
    ASSERT_EQ(FramesOf(26), 1);
    auto* dyno = dynamic_cast<QMdiSubWindow*>(doc->FindView(26)->GetParentFrame());
    AnalyzeFromTheToolbar(ID_ANALYZE_DYNO);
    EXPECT_EQ(FramesOf(26), 1);
    EXPECT_EQ(Main()->GetMdiClient()->activeSubWindow(), dyno);
    Flush();
}

TEST_F(AnalysisOfARealCaptureTest, FormWindowsOpenAtTheSizeOfTheirFormsInsideTheClient)
{
    for (int id : {21, 22, 25, 26})
        if (!doc->FindView(id))
            doc->OpenWindow(id, true);
    QCoreApplication::processEvents();
    const QRect client = Main()->GetMdiClient()->viewport()->rect();
    for (int id : {0, 21, 22, 25, 26}) {
        CView* view = doc->FindView(id);
        ASSERT_NE(view, nullptr) << id;
        auto* frame = dynamic_cast<QMdiSubWindow*>(view->GetParentFrame());
        auto* form = dynamic_cast<QWidget*>(view);
        EXPECT_EQ(frame->size(), frame->sizeHint()) << "window " << id;
        EXPECT_EQ(form->size(), form->sizeHint().expandedTo(form->minimumSizeHint())) << "window " << id;
        EXPECT_TRUE(client.contains(frame->geometry())) << "window " << id;
        EXPECT_EQ(korvane::testing::LabelsShowingAmpersand(*frame).join("\n").toStdString(), "") << "window " << id;
    }
    // The dyno form's buttons show.
    auto* dyno = dynamic_cast<CCapDynoAnalysisView*>(doc->FindView(26));
    for (int id : {CCapDynoAnalysisView::IDC_CALCULATE, CCapDynoAnalysisView::IDC_CLOSE}) {
        QWidget* button = dyno->Control(id);
        const QRect inForm(button->mapTo(dyno, QPoint(0, 0)), button->size());
        EXPECT_TRUE(dyno->rect().contains(inForm)) << id;
    }
    Flush();
}

}  // namespace
