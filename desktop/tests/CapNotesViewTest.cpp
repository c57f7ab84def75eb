// The notes window of a capture: it shows the current graph's notes and writes every edit
// straight back into them, marking that graph's document modified.
#include "desktop/capturewindows/CapNotesView.h"

#include "DesktopFixture.h"

#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "capture/CapDoc.h"
#include "desktop/app/AppCommandIds.h"
#include "desktop/capturewindows/CapFrameWnd.h"
#include "platform/docview/Document.h"
#include "testing/EventCounter.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A capture with notes and one overlay, either of which can be the current graph.
class CNotesDoc : public CDocument {
public:
    CNotesArray m_notes;
    CNotesDoc* m_pCurrent = this;
};

class CapNotesViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NotesViewHooks() = {[](CDocument& d) { return &static_cast<CNotesDoc&>(d).m_notes; },
                            [](CDocument& d) -> CDocument* { return static_cast<CNotesDoc&>(d).m_pCurrent; }};
        capture.m_notes.Add("Driver", "Sam");
        capture.m_notes.Add("Track", "Oakfield");
        overlay.m_notes.Add("Driver", "Rick");
        capture.AddView(&view);
        view.OnInitialUpdate();
        view.resize(600, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override
    {
        capture.RemoveView(&view);
        NotesViewHooks() = saved;
    }

    // Double-clicks a cell, replaces its text and ends the edit with key.
    void Edit(int row, int column, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        const QPoint cell = view.visualRect(view.model()->index(row, column)).center();
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
        QLineEdit* editor = nullptr;
        for (QLineEdit* edit : view.viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                editor = edit; // the editors of earlier edits are hidden until they are deleted
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, key);
        QApplication::processEvents();
    }

    SNotesViewHooks saved = NotesViewHooks();
    CNotesDoc capture;
    CNotesDoc overlay;
    CCapNotesView view;
};

TEST_F(CapNotesViewTest, ShowsTheCapturesNotes)
{
    EXPECT_EQ(view.headerItem()->text(0), "Name");
    EXPECT_EQ(view.headerItem()->text(1), "Value");
    EXPECT_EQ(view.topLevelItemCount(), 50);
    EXPECT_EQ(view.GetItemText(1, 0, 255), "Track");
    EXPECT_EQ(view.GetItemText(1, 1, 255), "Oakfield");
}

TEST_F(CapNotesViewTest, AnEditChangesTheNoteAndMarksTheCaptureModified)
{
    Edit(1, 1, "Oakfield East");
    EXPECT_EQ(capture.m_notes.GetValue(1), "Oakfield East");
    EXPECT_TRUE(capture.IsModified());

    Edit(0, 0, "Rider");
    EXPECT_EQ(capture.m_notes.GetName(0), "Rider");
    EXPECT_EQ(capture.m_notes.GetValue(0), "Sam");
}

TEST_F(CapNotesViewTest, ACancelledOrEmptyEditKeepsTheNoteButMarksModified)
{
    Edit(0, 1, "Rick", Qt::Key_Escape);
    EXPECT_EQ(capture.m_notes.GetValue(0), "Sam");
    EXPECT_TRUE(capture.IsModified());

    capture.SetModifiedFlag(false);
    Edit(0, 1, "");
    EXPECT_EQ(capture.m_notes.GetValue(0), "Sam");
    EXPECT_TRUE(capture.IsModified());
}

TEST_F(CapNotesViewTest, WithAnOverlayCurrentItsNotesAreShownAndEdited)
{
    capture.m_pCurrent = &overlay;
    view.RefreshNotes();
    EXPECT_EQ(view.GetItemText(0, 1, 255), "Rick");

    Edit(0, 1, "Alex");
    EXPECT_EQ(overlay.m_notes.GetValue(0), "Alex");
    EXPECT_TRUE(overlay.IsModified());
    EXPECT_FALSE(capture.IsModified());
    EXPECT_EQ(capture.m_notes.GetValue(0), "Sam");

    capture.m_pCurrent = &capture;
    view.UpdateDisplay();
    EXPECT_EQ(view.GetItemText(0, 1, 255), "Sam");
}

TEST_F(CapNotesViewTest, AnUpdateWithTheNotesUnchangedLeavesTheListAsItIs)
{
    // A live capture updates its windows several times a second: the list keeps its rows, the
    // row the user is on and where it is scrolled to, and is not painted anew.
    QTreeWidgetItem* const row = view.topLevelItem(30);
    view.setCurrentItem(row);
    view.scrollToItem(row);
    const int scrolled = view.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    QApplication::processEvents();
    korvane::testing::CEventCounter counter(view.viewport(), QEvent::Paint);
    capture.UpdateAllViews(nullptr);
    capture.UpdateAllViews(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(view.topLevelItem(30), row);
    EXPECT_EQ(view.currentItem(), row);
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(counter.Count(), 0);

    capture.m_notes.Add("Weather", "Dry");
    capture.UpdateAllViews(nullptr);
    EXPECT_EQ(view.GetItemText(2, 0, 255), "Weather");
    EXPECT_EQ(view.GetItemText(2, 1, 255), "Dry");
}

TEST_F(CapNotesViewTest, ADocumentWithoutNotesShowsAnEmptyList)
{
    NotesViewHooks().notes = [](CDocument&) -> CNotesArray* { return nullptr; };
    view.UpdateDisplay();
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

TEST_F(DesktopTest, TheNotesWindowHoldsTheNotesViewWithItsWindowId)
{
    ASSERT_TRUE(Start());
    Main()->show();
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    CCapRestorableWnd* frame = OpenWindow(app->m_pNotesTemplate, 23, "Notes");
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CCapNotesView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetWindowId(), 23);
    EXPECT_EQ(view->columnCount(), 2);
}

class RealCaptureTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        SetCaptureDocumentFactory(nullptr); // the real capture document
    }
};

TEST_F(RealCaptureTest, TheNotesWindowOfAnOpenedCaptureEditsItsNotes)
{
    CNotesArray notes;
    notes.Add("Track", "Dry");
    const std::string path = (dir.path() + "/run1.kcd").toStdString();
    std::string error;
    ASSERT_TRUE(SaveCaptureFile(path, 1, std::vector<CDataPoint>(3), notes, CMainUnit(), error)) << error;
    ASSERT_TRUE(Start());
    Main()->show();
    auto* doc = dynamic_cast<CCapDoc*>(app->OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CCapNotesView*>(doc->FindView(23));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetItemText(0, 1, 255), "Dry");

    Main()->GetMdiClient()->setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(view->GetParentFrame()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(view->GetEditColumn(), 1);
    editor->setText("Wet");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(view->GetEditColumn(), -1);
    EXPECT_EQ(view->GetItemText(0, 1, 255), "Wet");
    EXPECT_EQ(doc->GetNotes()->GetValue(0), "Wet");
    EXPECT_TRUE(doc->IsModified());
    doc->SetModifiedFlag(false);
}

class NotesFollowTheCaptureTest : public RealCaptureTest {
protected:
    void SetUp() override
    {
        RealCaptureTest::SetUp();
        ASSERT_TRUE(Start());
        Main()->show();
        doc = dynamic_cast<CCapDoc*>(app->OpenDocumentFile(CaptureFile("run1.kcd", "Track", "Dry")));
        ASSERT_NE(doc, nullptr);
        notes = dynamic_cast<CCapNotesView*>(doc->FindView(23));
        ASSERT_NE(notes, nullptr);
        graph = dynamic_cast<CCapFrameWnd*>(doc->FindView(2)->GetParentFrame());
        ASSERT_NE(graph, nullptr);
    }
    void TearDown() override
    {
        for (CCapDoc* d = doc; d; d = d->m_pNextOverlay.get())
            d->SetModifiedFlag(false);
        RealCaptureTest::TearDown();
    }

    std::string CaptureFile(const char* name, const char* note, const char* value)
    {
        CNotesArray fileNotes;
        fileNotes.Add(note, value);
        const std::string path = (dir.path() + "/" + name).toStdString();
        std::string error;
        EXPECT_TRUE(SaveCaptureFile(path, 1, std::vector<CDataPoint>(30), fileNotes, CMainUnit(), error)) << error;
        return path;
    }

    // What the notes window shows, up to its first empty row.
    std::vector<std::pair<std::string, std::string>> Shown() const
    {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int row = 0; row < notes->topLevelItemCount(); ++row) {
            std::pair<std::string, std::string> cells{notes->GetItemText(row, 0, 255), notes->GetItemText(row, 1, 255)};
            if (cells.first.empty() && cells.second.empty())
                break;
            rows.push_back(cells);
        }
        return rows;
    }
    static std::vector<std::pair<std::string, std::string>> Pairs(const CNotesArray& n)
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (int i = 0; i < n.GetSize(); ++i)
            pairs.emplace_back(n.GetName(i), n.GetValue(i));
        return pairs;
    }

    // A command of the capture's graph window, as its keys and menus send it.
    void Command(unsigned id)
    {
        Main()->GetMdiClient()->setActiveSubWindow(graph);
        EXPECT_TRUE(app->ExecuteCommand(id)) << id;
    }

    // Double-clicks a cell of the notes window and types text into it.
    void EditCell(int row, int column, const QString& text)
    {
        Main()->GetMdiClient()->setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(notes->GetParentFrame()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(notes));
        QTest::mouseDClick(notes->viewport(), Qt::LeftButton, {}, notes->visualRect(notes->model()->index(row, column)).center());
        QLineEdit* editor = nullptr;
        for (QLineEdit* edit : notes->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                editor = edit;
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    CCapDoc* doc = nullptr;
    CCapNotesView* notes = nullptr;
    CCapFrameWnd* graph = nullptr;
};

TEST_F(NotesFollowTheCaptureTest, NotesAddedByTheCaptureShowAtOnceAndSurviveTheNextEdit)
{
    using Pairs_t = std::vector<std::pair<std::string, std::string>>;
    const std::string names[5] = {"DA 60 ft", "DA 330 ft", "DA 660 ft", "DA 990 ft", "DA 1320 ft"};
    const std::string values[5] = {"2.10 secs @ 31.5 MPH", "b", "c", "d", "e"};
    doc->SetDragAnalysisNotes(names, values);  // "Add Summary to Notes"
    doc->m_bCapturing = true;
    Command(ID_SPACEBAR_NOTE);
    doc->m_bCapturing = false;
    const std::pair<std::string, std::string> spacebar = Pairs(*doc->GetNotes()).back();
    EXPECT_EQ(spacebar.first, "Spacebar hit at");

    Pairs_t expected{{"Track", "Dry"}, {names[0], values[0]}, {names[1], values[1]}, {names[2], values[2]},
                     {names[3], values[3]}, {names[4], values[4]}, spacebar};
    EXPECT_EQ(Shown(), expected);

    EditCell(0, 1, "Wet");
    expected[0].second = "Wet";
    EXPECT_EQ(Pairs(*doc->GetNotes()), expected) << "the edit keeps every note and adds no empty ones";
    EXPECT_EQ(Shown(), expected);

    // A note typed below the last one follows it, without the empty rows between.
    EditCell(20, 0, "Tyres");
    expected.emplace_back("Tyres", "");
    EXPECT_EQ(Pairs(*doc->GetNotes()), expected);
}

TEST_F(NotesFollowTheCaptureTest, TheCurrentOverlaysNotesAreShownEditedAndOfferedForSaving)
{
    ui.m_files.push_back(QString::fromStdString(CaptureFile("run2.kcd", "Track", "Damp")));
    Command(ID_OVERLAY_ADD);
    QCoreApplication::processEvents();
    ASSERT_EQ(doc->GetGraphCount(), 2);
    EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{{"Track", "Dry"}}));

    Command(ID_CURSOR_NEXT_OVERLAY);  // Tab
    EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{{"Track", "Damp"}}));
    EditCell(0, 1, "Soaked");
    CCapDoc* overlay = doc->m_pNextOverlay.get();
    EXPECT_EQ(overlay->GetNotes()->GetValue(0), "Soaked");
    EXPECT_TRUE(overlay->IsModified());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetNotes()->GetValue(0), "Dry");

    Command(ID_CURSOR_PREV_OVERLAY);  // Shift+Tab
    EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{{"Track", "Dry"}}));

    ui.m_answers.push_back(QMessageBox::No);
    graph->OnCaptureMenuCommand(ID_OVERLAY_REMOVE_LAST);  // from the capture menu
    ASSERT_EQ(ui.m_messages.size(), 1) << "the edited overlay offers to be saved";
    EXPECT_TRUE(ui.m_messages[0].contains("run2")) << ui.m_messages[0].toStdString();
    EXPECT_EQ(doc->GetGraphCount(), 1);
    EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{{"Track", "Dry"}}));
    Flush();
}

} // namespace
