// The analysis hosts of a capture with an overlay: settings reach every run of the chain,
// corrections and maxima are per run, titles lose their extension, and the drag notes replace
// the summary and mark the capture modified.
#include "capture/CapDoc.h"
#include "desktop/analysis/CapDocAnalysisHost.h"
#include "desktop/tests/AnalysisFakes.h"

#include <gtest/gtest.h>

namespace {

TEST(CapDocAnalysisHost, DynoSettingsReachEveryRunOfTheChain)
{
    CCapDoc doc;
    doc.SetTitle("base.kcd");
    doc.m_pNextOverlay = std::make_unique<CCapDoc>();
    doc.m_pNextOverlay->SetTitle("pull2.kcd");
    doc.AddGraph();
    doc.m_dynoAnalysis.SetData(DynoPull(2500, 7000, 6.0), 0);
    doc.m_pNextOverlay->m_dynoAnalysis.SetData(DynoPull(2500, 6500, 6.0), 0);
    CCapDocDynoHost host(doc);
    host.SetDynoTyre(50, 225, 17);
    host.SetDynoGearAndLoss(8.3, 15);
    host.SetDynoTimes(1.0, 7.0);
    host.SetDynoWeight(3000);
    host.SetDynoAdjustment(1, 5);
    for (auto [typed, kept] : {std::pair{1, 2}, {250, 100}, {-3, 100}, {12, 12}}) {
        host.SetDynoSmoothing(typed);
        EXPECT_EQ(doc.m_pNextOverlay->m_dynoAnalysis.m_nRpmSmoothing, kept) << typed;
    }
    host.CalculateDyno();
    for (CCapDoc* run : {&doc, doc.m_pNextOverlay.get()}) {
        EXPECT_EQ(run->m_dynoAnalysis.m_nTireWidth, 225);
        EXPECT_EQ(run->m_dynoAnalysis.m_dGearRatio, 8.3);
        EXPECT_EQ(run->m_dynoAnalysis.m_dEndTime, 7.0);
        EXPECT_GT(run->m_dynoAnalysis.GetMaxHp(), 0.0);
    }
    EXPECT_EQ(host.GetOverlayCount(), 1);
    EXPECT_EQ(host.GetOverlayTitle(1), "pull2");
    EXPECT_EQ(host.GetOverlayTitle(2), "");  // past the chain
    EXPECT_EQ(host.GetDynoAdjustment(1), 5);
    EXPECT_EQ(host.GetDynoAdjustment(0), 0);
    EXPECT_EQ(host.GetDynoMaxHp(3), doc.m_pNextOverlay->m_dynoAnalysis.GetMaxHp());
    EXPECT_EQ(host.GetDynoMaxTorque(9), 0.0);
    double start = 0, end = 0;
    host.GetDynoTimes(&start, &end);
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(end, 7.0);
}

TEST(CapDocAnalysisHost, DragNotesReplaceTheSummaryAndMarkTheCapture)
{
    CCapDoc doc;
    CCapDocDragHost host(doc);
    const std::string names[5] = {"DA 60 ft", "DA 330 ft", "DA 660 ft", "DA 990 ft", "DA 1320 ft"};
    const std::string values[5] = {"a", "b", "c", "d", "e"};
    host.SetDragAnalysisNotes(names, values);
    host.SetDragAnalysisNotes(names, values);
    EXPECT_TRUE(doc.IsModified());
    int da = 0;
    for (int i = 0; i < doc.m_notes.GetSize(); ++i)
        da += doc.m_notes.GetName(i).rfind("DA ", 0) == 0;
    EXPECT_EQ(da, 5);
    EXPECT_EQ(&host.GetDragAnalysis(), &doc.m_dragAnalysis);
}

TEST(CapDocAnalysisHost, TheCaptureDocumentIsItsOwnHost)
{
    CCapDoc doc;
    doc.m_dynoAnalysis.SetTimes(2.0, 8.0);
    const auto dyno = FindDynoAnalysisHost(&doc);
    ASSERT_NE(dyno, nullptr);
    double start = 0, end = 0;
    dyno->GetDynoTimes(&start, &end);
    EXPECT_EQ(end, 8.0);
    EXPECT_EQ(dyno->GetGraphDoc(), &doc);
    const auto drag = FindDragAnalysisHost(&doc);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(&drag->GetDragAnalysis(), &doc.m_dragAnalysis);
    CDocument plain;
    EXPECT_EQ(FindDynoAnalysisHost(&plain), nullptr);
}

}  // namespace
