// The drag-race window on hand-made captures: the summary and the details of a run, the start
// found from an approximate one, the failures that change nothing, and the notes.
#include "desktop/analysis/CapDragAnalysisView.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/ScriptedUi.h"
#include "desktop/tests/AnalysisFakes.h"

#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives one view without a main window. The view owns the fake host, and the raw pointer only
// lets tests inspect its analysis and notes, so it is valid only while the view keeps that host.
class DragViewTest : public ::testing::Test {
protected:
    CCapDragAnalysisView& Open(const std::vector<CDataPoint>& samples)
    {
        // The raw pointer is taken before the move, which empties the local owner. The host is set
        // before OnInitialUpdate so that the view has its samples by then.
        auto host = std::make_unique<CFakeDragHost>(samples);
        this->host = host.get();
        view.SetHost(std::move(host));
        view.OnInitialUpdate();
        return view;
    }
    QString Text(int id) { return view.Edit(id)->text(); }
    // An empty or unreadable box gives 0 here rather than an error.
    double Number(int id) { return Text(id).toDouble(); }
    QStringList SummaryTexts()
    {
        // Ten texts, seconds then MPH for each of five distances, so an empty summary equals
        // QStringList(10, QString()).
        QStringList texts;
        for (std::size_t i = 0; i < 5; ++i)
            texts << Text(CCapDragAnalysisView::kSecsIds[i]) << Text(CCapDragAnalysisView::kMphIds[i]);
        return texts;
    }

    CScriptedUi ui;
    CFakeDragHost* host = nullptr;
    CCapDragAnalysisView view;
};

// Standing until 7.2 s, then 10 MPH a second: 14.67 ft/s^2, so 60 ft after 2.86 s, 1320 ft
// after 13.42 s at 134 MPH.
TEST_F(DragViewTest, SummaryAndDetailsOfAHandMadeRun)
{
    Open(DragCapture(7.2, 10.0, 30.0));
    EXPECT_FALSE(view.AddSummaryButton()->isEnabled());
    view.Edit(CCapDragAnalysisView::IDC_START_TIME)->setText("5");
    view.OnCalculate();
    ASSERT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join("|").toStdString();

    const double start = Number(CCapDragAnalysisView::IDC_START_TIME);
    EXPECT_NEAR(start, 7.2, 0.3);  // the standstill found before the run, not the 5 typed
    // Exact on purpose: the analysis must hold the very number shown in the box, with no digits
    // lost to rounding.
    EXPECT_EQ(start, host->m_drag.GetStartTime());
    struct Mark { int secsId, mphId; double secs, mph; };
    // Times follow from sqrt(2 * distance / 14.67), so 330 ft takes 6.71 s, at 67.1 MPH. The last
    // speed expected, 132.1, is below the 134.2 reached at 13.42 s, and the tolerance of 2.5
    // admits both. Only in the first mark does the seconds box have the lower id.
    const Mark marks[] = {{164, 165, 2.86, 28.6}, {167, 166, 6.71, 67.1}, {169, 168, 9.49, 94.9},
                          {171, 170, 11.62, 116.2}, {173, 172, 13.42, 132.1}};
    for (const Mark& m : marks) {
        EXPECT_NEAR(Number(m.secsId), m.secs, 0.25) << m.secsId;
        EXPECT_NEAR(Number(m.mphId), m.mph, 2.5) << m.mphId;
        // section returns what follows the point, so "2.86" yields "86": two decimals for seconds,
        // one for MPH.
        EXPECT_EQ(Text(m.secsId).section('.', 1).size(), 2) << Text(m.secsId).toStdString();
        EXPECT_EQ(Text(m.mphId).section('.', 1).size(), 1) << Text(m.mphId).toStdString();
    }
    // One row per sample from the start to the 1320 ft time, measured from the start.
    const QTreeWidget* list = view.Details();
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(1), "Distance");
    const int rows = list->topLevelItemCount();
    // At 25 samples a second, 13.42 s gives about 336 rows, counting the one at the start itself.
    EXPECT_NEAR(rows, Number(173) * 25.0 + 1, 2);
    // One sample lasts 0.04 s, so the first row may be at most one sample off the start.
    EXPECT_NEAR(list->topLevelItem(0)->text(0).toDouble(), 0.0, 0.041);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "0.0");
    // Near 134 MPH a sample covers about 8 ft, so 20 ft allows for two samples or so.
    EXPECT_NEAR(list->topLevelItem(rows - 1)->text(1).toDouble(), 1320.0, 20.0);
    EXPECT_TRUE(view.AddSummaryButton()->isEnabled());
}

TEST_F(DragViewTest, TheDetailsOfALongRunShowEveryColumnWhole)
{
    Open(DragCapture(7.2, 10.0, 30.0));
    // A child widget reports itself visible only once its window is shown, which the scroll bar
    // check relies on.
    view.show();
    view.Edit(CCapDragAnalysisView::IDC_START_TIME)->setText("5");
    view.OnCalculate();
    QApplication::processEvents();  // the list lays its rows and scroll bar out
    // Enough rows to force the vertical scroll bar, which takes width away from the columns.
    ASSERT_GT(view.Details()->topLevelItemCount(), 100);
    QTreeWidget* list = view.Details();
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    // Time 40, Distance 55 and MPH 45 pixels wide (the last column would stretch over less).
    EXPECT_GE(list->viewport()->width(), 40 + 55 + 45);
    EXPECT_TRUE(view.rect().contains(list->parentWidget()->geometry()));
}

TEST_F(DragViewTest, SummaryGoesIntoTheNotesOnceHoweverOftenItIsAdded)
{
    Open(DragCapture(2.0, 10.0, 20.0));
    view.OnCalculate();
    view.OnAddSummaryToNotes();
    view.OnAddSummaryToNotes();
    // Both calls reach the host, yet the count below stays at five: the second replaces the
    // entries instead of appending.
    EXPECT_EQ(host->m_nNoteUpdates, 2);
    int da = 0;
    // rfind from position 0 tests for the prefix, and the comparison adds 1 or 0.
    for (int i = 0; i < host->m_notes.GetSize(); ++i)
        da += host->m_notes.GetName(i).rfind("DA ", 0) == 0;
    EXPECT_EQ(da, 5);
    const std::string expected = Text(164).toStdString() + " secs @ " + Text(165).toStdString() + " MPH";
    bool found = false;
    for (int i = 0; i < host->m_notes.GetSize(); ++i)
        found |= host->m_notes.GetName(i) == "DA 60 ft" && host->m_notes.GetValue(i) == expected;
    EXPECT_TRUE(found) << expected;
}

TEST_F(DragViewTest, DataEndingBefore1260FeetNamesThatDistanceAndChangesNothing)
{
    // 990 ft after 11.6 s, 1260 ft only after 13.1 s: the capture ends between them.
    Open(DragCapture(2.0, 10.0, 2.0 + 12.4));
    view.OnCalculate();
    EXPECT_EQ(ui.m_messages, QStringList{"Error computing drag statistics - couldn't calculate\na 1260' time.\n\n"
                                         "Try restarting the analysis with a different start time.\n"});
    // The marks up to 990 ft were within reach, yet none is shown: a summary appears whole or not
    // at all.
    EXPECT_EQ(SummaryTexts(), QStringList(10, QString()));
    EXPECT_EQ(view.Details()->topLevelItemCount(), 0);
    EXPECT_FALSE(view.AddSummaryButton()->isEnabled());
}

TEST_F(DragViewTest, AStartTimeOutOfRangeIsRefusedAndTheRunIsFoundFromTheOneBefore)
{
    Open(DragCapture(2.0, 10.0, 20.0));
    view.Edit(CCapDragAnalysisView::IDC_START_TIME)->setText("10000");
    view.OnCalculate();
    EXPECT_EQ(ui.m_messages, QStringList{DoubleRangeMessage(0.0, 9999.0)});
    // The calculation went on from 0.0, the start time before the refused one.
    const QString start = Text(CCapDragAnalysisView::IDC_START_TIME);
    const QStringList summary = SummaryTexts();
    EXPECT_NEAR(start.toDouble(), 2.0, 0.2);
    EXPECT_NE(summary, QStringList(10, QString()));
    EXPECT_TRUE(view.AddSummaryButton()->isEnabled());
    view.Edit(CCapDragAnalysisView::IDC_START_TIME)->setText("0");
    // Typing 0 must reproduce the same start and summary, which shows that the refused entry left
    // 0.0 in force.
    view.OnCalculate();
    EXPECT_EQ(Text(CCapDragAnalysisView::IDC_START_TIME), start);
    EXPECT_EQ(SummaryTexts(), summary);
}

TEST_F(DragViewTest, ARefusedStartTimeShowsTheOneSearchedFromWhenNoRunIsFound)
{
    Open(DragCapture(2.0, 10.0, 20.0));
    view.Edit(CCapDragAnalysisView::IDC_START_TIME)->setText("25");  // after the capture's end
    view.OnCalculate();
    ASSERT_EQ(ui.m_messages.size(), 1);
    const QString noRun = ui.m_messages[0];
    ui.m_messages.clear();
    view.Edit(CCapDragAnalysisView::IDC_START_TIME)->setText("10000");
    view.OnCalculate();
    EXPECT_EQ(ui.m_messages, QStringList({DoubleRangeMessage(0.0, 9999.0), noRun}));
    EXPECT_EQ(Text(CCapDragAnalysisView::IDC_START_TIME), "25");
    EXPECT_EQ(view.Edit(CCapDragAnalysisView::IDC_START_TIME)->selectedText(), "25");
    EXPECT_EQ(SummaryTexts(), QStringList(10, QString()));
}

TEST_F(DragViewTest, DegenerateCapturesFailPromptlyWithTheStartMessage)
{
    std::vector<CDataPoint> rolling = DragCapture(0.0, 0.0, 10.0);
    // The pulses are a running count, so a constant step means constant speed. Ten seconds stay
    // far below the 16-bit limit.
    for (std::size_t i = 0; i < rolling.size(); ++i)
        rolling[i].m_wSpeedPulses = static_cast<std::uint16_t>(i * 3);  // an even 65 MPH, never standing
    // In turn: no samples, a single one, a car standing throughout because its run would begin at
    // 100 s in a 10 s capture, and one that never stands.
    const std::vector<std::vector<CDataPoint>> captures{{}, std::vector<CDataPoint>(1), DragCapture(100.0, 0.0, 10.0),
                                                        rolling};
    for (const auto& samples : captures) {
        // A new view for each capture keeps an earlier result from hiding a failure, while the
        // message list is shared and has to be cleared.
        CCapDragAnalysisView fresh;
        auto owned = std::make_unique<CFakeDragHost>(samples);
        fresh.SetHost(std::move(owned));
        fresh.OnInitialUpdate();
        ui.m_messages.clear();
        fresh.OnCalculate();
        // Exactly one message: the failure is neither silent nor reported twice.
        ASSERT_EQ(ui.m_messages.size(), 1) << samples.size();
        EXPECT_FALSE(ui.m_messages[0].isEmpty());
        EXPECT_EQ(fresh.Details()->topLevelItemCount(), 0);
        EXPECT_FALSE(fresh.AddSummaryButton()->isEnabled());
    }
}

}  // namespace
