#include "CapDocFakes.h"

#include "capture/CapDoc.h"
#include "capture/ChannelTable.h"
#include "capture/CsvWriter.h"
#include "capture/SpareTables.h"
#include "capture/TestSettingsProvider.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

CDataPoint Rpm(int rpm)
{
    CDataPoint p;
    p.m_wRpm = static_cast<std::uint16_t>(rpm);
    return p;
}

// A capture of `count` samples whose RPM is base + index.
std::unique_ptr<CCapDoc> Capture(int count, int base, int shift = 0)
{
    auto doc = std::make_unique<CCapDoc>();
    for (int i = 0; i < count; ++i)
        doc->m_aDataPoints.push_back(Rpm(base + i));
    doc->m_nSampleShift = shift;
    return doc;
}

// Appends an overlay to the end of doc's chain and counts it as a graph of doc.
CCapDoc& AddOverlay(CCapDoc& doc, std::unique_ptr<CCapDoc> overlay)
{
    CCapDoc* last = &doc;
    while (last->m_pNextOverlay)
        last = last->m_pNextOverlay.get();
    last->m_pNextOverlay = std::move(overlay);
    doc.AddGraph();
    return *last->m_pNextOverlay;
}

class CapDocTest : public ::testing::Test {
protected:
    CTestSettingsProvider settings;
    CScopedSettingsProvider installed{settings};
};

TEST_F(CapDocTest, SamplesByPointApplyEachGraphsShiftAndEndInTheZeroSample)
{
    auto doc = Capture(100, 1000, 10);
    AddOverlay(*doc, Capture(5, 2000, -2));
    struct Case { int graph, x, rpm; };
    const Case cases[] = {
        {0, 9, 0}, {0, 10, 1000}, {0, 109, 1099}, {0, 110, 0}, {0, -5, 0},
        {1, 0, 2002}, {1, 2, 2004}, {1, 3, 0},
        {2, 0, 0},   // past the end of the chain
        {-1, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "graph " << c.graph << " x " << c.x);
        EXPECT_EQ(doc->GetDataPoint(c.graph, c.x).m_wRpm, c.rpm);
    }
    EXPECT_EQ(doc->GetLastDataPoint(0).m_wRpm, 1099);
    EXPECT_EQ(doc->GetLastDataPoint(1).m_wRpm, 2004);
    EXPECT_EQ(doc->GetLastDataPoint(2).m_wRpm, 0);
    EXPECT_EQ(&doc->GetDataPoint(2, 0), &CCapDoc::ZeroDataPoint());

    CCapDoc empty;
    EXPECT_EQ(&empty.GetLastDataPoint(0), &CCapDoc::ZeroDataPoint());
    EXPECT_EQ(empty.GetValue(2, 0, 0), 0.0);
}

TEST_F(CapDocTest, ValueOfEveryChannel)
{
    CDataPoint p;
    p.m_wRpm = 65000; p.m_fTps = 1.5f; p.m_wSpeed = 88; p.m_fO2Front = 0.75f; p.m_fO2Rear = 0.25f;
    p.m_wMasFreqIn = 1200; p.m_wMasFreqOut = 1300; p.m_nFuelAdjust = -7; p.m_nTiming = -12;
    p.m_nTimingAdjust = 3; p.m_fBoost = 12.5f; p.m_fInjPulseWidth = 4.5f; p.m_wInjDutyCycle = 40;
    p.m_nAirTemp = -20; p.m_nCoolantTemp = 190; p.m_fKnock = 2.5f;
    p.m_wSpare0 = 512; p.m_wSpare1 = 300; p.m_wSpare2 = 700;
    CCapDoc doc;
    doc.m_aDataPoints.push_back(p);

    const std::pair<int, double> cases[] = {
        {2, 65000}, {3, 1.5}, {4, 88}, {5, 0.75}, {6, 0.25}, {7, 1200}, {8, 1300}, {9, -7},
        {10, -12}, {11, 3}, {12, 12.5}, {13, 4.5}, {14, 40}, {15, -20}, {16, 190}, {17, 2.5},
        {18, p.GetSpare0Value()}, {19, p.GetSpare1Value()}, {20, p.GetSpare2Value()},
        {-1, 0}, {0, 0}, {1, 0}, {21, 0}, {22, 0}, {23, 0}, {24, 0}, {25, 0}, {27, 0}, {-2, 0},
    };
    for (const auto& [channel, expected] : cases) {
        SCOPED_TRACE(channel);
        EXPECT_DOUBLE_EQ(doc.GetValue(channel, 0, 0), expected);
    }
    EXPECT_EQ(doc.GetValue(-1, 7, -3), 0.0);
}

TEST_F(CapDocTest, SparesOutsideTheSamplesAreTheConversionsOfARawZero)
{
    settings.m_nSpare1Function = kSpare1EgtAdapter;
    CCapDoc doc;
    const CDataPoint zero;
    EXPECT_DOUBLE_EQ(doc.GetValue(18, 0, 5), zero.GetSpare0Value());
    EXPECT_DOUBLE_EQ(doc.GetValue(19, 0, 5), zero.GetSpare1Value());
    EXPECT_DOUBLE_EQ(doc.GetValue(20, 0, 5), zero.GetSpare2Value());
    EXPECT_DOUBLE_EQ(doc.GetValue(19, 0, 5), 32.0); // 0 deg C from the adapter
}

TEST_F(CapDocTest, DynoSeriesCountTwoPerCaptureDownTheChain)
{
    auto doc = Capture(1, 0);
    doc->m_dynoAnalysis.m_pHorsepower = {0, 100};
    doc->m_dynoAnalysis.m_pTorque = {0, 200};
    CCapDoc& overlay = AddOverlay(*doc, Capture(1, 0));
    overlay.m_dynoAnalysis.m_pHorsepower = {0, 300};
    overlay.m_dynoAnalysis.m_pTorque = {0, 400};
    const std::pair<int, double> cases[] = {{0, 100}, {1, 200}, {2, 300}, {3, 400}, {4, 0}, {5, 0}, {-1, 0}};
    for (const auto& [series, expected] : cases) {
        SCOPED_TRACE(series);
        EXPECT_EQ(doc->GetValue(26, series, 1), expected);
    }
}

TEST_F(CapDocTest, CursorSampleFollowsTheCursorUnlessFollowingTheNewest)
{
    auto doc = Capture(100, 1000, 0);
    AddOverlay(*doc, Capture(100, 5000, 5));
    EXPECT_EQ(doc->GetCursorDataPoint(0).m_wRpm, 1099); // no cursor: the newest
    doc->SyncCursor(40);
    EXPECT_EQ(doc->m_nCursor, 40);
    EXPECT_EQ(doc->GetCursorDataPoint(0).m_wRpm, 1040);
    EXPECT_EQ(doc->GetCursorDataPoint(1).m_wRpm, 5035); // the overlay's own shift
    doc->m_bFollowNewest = true;
    EXPECT_EQ(doc->GetCursorDataPoint(0).m_wRpm, 1099);
}

class CapDocWindowsTest : public CapDocTest {
protected:
    ~CapDocWindowsTest() override { doc.OnCloseDocument(); } // frees the fake frames

    CRecordingGraphView* Graph(int id) { return dynamic_cast<CRecordingGraphView*>(doc.FindView(id)); }
    CRecordingView* View(int id) { return dynamic_cast<CRecordingView*>(doc.FindView(id)); }

    CFakeCapDocHost host;
    CCapDoc doc;
};

TEST_F(CapDocWindowsTest, DefaultWindowsFollowTheRecordsAndNeverIncludeLegendOrAnalyses)
{
    settings.m_abRestore.fill(true);
    doc.OpenDefaultWindows();
    std::vector<int> expected;
    for (int id = 2; id <= 23; ++id)
        expected.push_back(id);
    EXPECT_EQ(host.framesCreated, expected); // each made while its own id was being created
    EXPECT_EQ(host.creatingId, -1);
    for (int id : {0, 1, 24, 25, 26}) {
        EXPECT_FALSE(doc.IsWindowOpen(id)) << id;
        EXPECT_TRUE(settings.m_abRestore[static_cast<std::size_t>(id)]) << id;
    }
    EXPECT_EQ(host.titles[2], "Engine RPM");
    EXPECT_EQ(host.titles[21], "Fuel Maps");
    EXPECT_EQ(host.titles[22], "Timing Maps");
    EXPECT_EQ(host.titles[23], "Notes");
}

TEST_F(CapDocWindowsTest, OpenWindowObeysTheRecordsUnlessForced)
{
    struct Case {
        const char* name;
        bool remember, restore, show, force;
        bool opens, restoreAfter;
    };
    const Case cases[] = {
        {"remembering, Restore clear", true, false, true, false, false, false},
        {"remembering, Restore clear, forced", true, false, true, true, true, false},
        {"remembering, Restore set", true, true, false, false, true, false},
        {"not remembering, Show set", false, false, true, false, true, false},
        {"not remembering, Show clear", false, true, false, false, false, true},
        {"not remembering, forced", false, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCapDoc capture;
        settings.m_bRememberActiveViews = c.remember;
        settings.m_abRestore[12] = c.restore;
        settings.m_abShow[12] = c.show;
        capture.OpenWindow(12, c.force);
        EXPECT_EQ(capture.IsWindowOpen(12), c.opens);
        EXPECT_EQ(settings.m_abRestore[12], c.restoreAfter);
        capture.OnCloseDocument();
        // Closing with the window open marks it again for the next capture.
        EXPECT_EQ(settings.m_abRestore[12], c.opens || c.restoreAfter);
    }
}

TEST_F(CapDocWindowsTest, ClosingRecordsTheOpenWindowsTwoToTwentyThreeOnly)
{
    settings.m_abRestore.fill(false);
    for (int id : {2, 12, 23, 24, 26})
        doc.OpenWindow(id, true);
    ASSERT_TRUE(doc.IsWindowOpen(24));
    doc.OnCloseDocument();
    for (int id = 0; id < kWindowRecordCount; ++id)
        EXPECT_EQ(settings.m_abRestore[static_cast<std::size_t>(id)], id == 2 || id == 12 || id == 23) << id;
    EXPECT_TRUE(doc.IsClosing());
    EXPECT_TRUE(doc.GetViews().empty());
}

TEST_F(CapDocWindowsTest, GraphWindowIsSetUpFromTheChannelTable)
{
    settings.m_aYRanges[12] = std::make_pair(10.0, 20.0);
    doc.m_bFollowNewest = true;
    settings.m_abRestore[12] = settings.m_abRestore[4] = true;
    doc.OpenWindow(12, false);
    doc.OpenWindow(4, false);
    const CRecordingGraphView* boost = Graph(12);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->channel, 12);
    EXPECT_EQ(boost->xFormat, "%.2f");
    EXPECT_EQ(boost->yFormat, "%3.1f");
    EXPECT_EQ(boost->visible, 751); // 30 s of 25 points, made odd
    EXPECT_EQ(boost->fullMin, 0.0);
    EXPECT_EQ(boost->fullMax, 30.0);
    EXPECT_EQ(boost->yMin, 10.0); // the saved range
    EXPECT_EQ(boost->yMax, 20.0);
    EXPECT_EQ(boost->secondsPerPoint, 0.04);
    EXPECT_TRUE(boost->autoScroll);
    EXPECT_FALSE(boost->total.has_value()); // an empty capture tells no point count
    const CRecordingGraphView* speed = Graph(4);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->yMin, 0.0); // no saved range: the table's initial range
    EXPECT_EQ(speed->yMax, 120.0);
    EXPECT_EQ(speed->fullMax, 200.0);
    EXPECT_EQ(host.titles[4], "Vehicle Speed (MPH)");
}

TEST_F(CapDocWindowsTest, SavedRangeIsIgnoredUnlessWindowSettingsAreRemembered)
{
    settings.m_aYRanges[12] = std::make_pair(10.0, 20.0);
    settings.m_bRememberWindowSettings = false;
    settings.m_abRestore[12] = true;
    doc.OpenWindow(12, false);
    ASSERT_NE(Graph(12), nullptr);
    EXPECT_EQ(Graph(12)->yMin, 0.0);
    EXPECT_EQ(Graph(12)->yMax, 30.0);
}

TEST_F(CapDocWindowsTest, RequestedGraphWindowLinesUpWithTheFirstGraphWindow)
{
    for (int i = 0; i < 2000; ++i)
        doc.m_aDataPoints.push_back(Rpm(i));
    settings.m_nDefaultPlotTime = 10;
    doc.OpenWindow(2, false);
    ASSERT_NE(Graph(2), nullptr);
    EXPECT_EQ(Graph(2)->total, 2000);
    EXPECT_EQ(Graph(2)->visible, 251);
    Graph(2)->first = 300;
    Graph(2)->visible = 501;

    doc.OpenWindow(5, true); // on request: matches window 2
    ASSERT_NE(Graph(5), nullptr);
    EXPECT_EQ(Graph(5)->first, 300);
    EXPECT_EQ(Graph(5)->visible, 501);
}

TEST_F(CapDocWindowsTest, AGraphWindowShowsThePlotTimeAtTwentyFivePointsASecondWhateverItsLength)
{
    struct Case { int plotTime; int visible; };
    const Case cases[] = {
        {7200, 180001},                        // two hours, as stored
        {85899346, 2147483647},                // 25 times it just passes an int: a view's most
        {2147483647, 2147483647},
        {0, 1},                                // no points; the view keeps its fewest
        {-5, 1},
    };
    for (const Case& c : cases) {
        settings.m_nDefaultPlotTime = c.plotTime;
        settings.m_abRestore[2] = true;
        doc.OpenWindow(2, false);
        ASSERT_NE(Graph(2), nullptr) << c.plotTime;
        EXPECT_EQ(Graph(2)->visible, c.visible) << c.plotTime;
        doc.CloseWindow(2);
    }
}

TEST_F(CapDocWindowsTest, OnlyRequestedGraphWindowKeepsItsViewDefaultsWhenMatching)
{
    doc.OpenWindow(5, true);
    ASSERT_NE(Graph(5), nullptr);
    EXPECT_EQ(Graph(5)->visible, 101);
    EXPECT_EQ(Graph(5)->first, 0);
}

TEST_F(CapDocWindowsTest, SpareChannelTitlesAndRangesFollowTheSpareFunctions)
{
    settings.m_nSpare1Function = kSpare1EgtAdapter;
    settings.m_nSpare2Function = kSpare2Plx;
    doc.OpenWindow(19, true);
    doc.OpenWindow(20, true);
    EXPECT_EQ(host.titles[19], "Exhaust Gas Temperature (deg F)");
    EXPECT_EQ(Graph(19)->fullMax, 1800.0);
    EXPECT_EQ(Graph(19)->yMax, 1500.0);
    EXPECT_EQ(Graph(19)->yFormat, GetSpare1Format(kSpare1EgtAdapter));
    EXPECT_EQ(host.titles[20], "Air/Fuel Ratio");
    EXPECT_EQ(Graph(20)->fullMin, 5.0);
    EXPECT_EQ(Graph(20)->yMin, 10.0);
    EXPECT_EQ(Graph(20)->yMax, 20.0);

    const CChannelInfo plain19 = GetChannelInfo(19, kSpare1Voltage, kSpare2Voltage);
    EXPECT_EQ(plain19.strTitle, "Spare 1");
    EXPECT_EQ(plain19.dFullMax, 5.0);
    EXPECT_EQ(plain19.strFormat, "%.2f");
    EXPECT_EQ(GetChannelInfo(20, kSpare1Voltage, kSpare2Voltage).strTitle, "Spare 2");
}

TEST_F(CapDocWindowsTest, WindowWithoutFrameOrTemplateIsSimplyAbsent)
{
    host.failFrames = true;
    doc.OpenWindow(2, true);
    doc.OpenWindow(23, true);
    EXPECT_TRUE(doc.GetViews().empty());
    EXPECT_TRUE(host.titles.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.creatingId, -1);

    CFakeCapDocHost partial({2});
    settings.m_abRestore.fill(true);
    CCapDoc capture;
    capture.OpenDefaultWindows();
    EXPECT_EQ(capture.GetViews().size(), 1u);
    capture.OnCloseDocument();
}

TEST_F(CapDocWindowsTest, CursorReachesMonitorMapsAndGraphViewsUnlessFollowingTheNewest)
{
    settings.m_abRestore.fill(true);
    doc.OpenDefaultWindows();
    // The Engine Monitor stands in as a plain window 0.
    auto* monitorFrame = new CCapFakeFrame(0);
    monitorFrame->view = std::make_unique<CRecordingView>();
    monitorFrame->SetActiveView(monitorFrame->view.get());
    doc.AddView(monitorFrame->view.get());
    for (int id : {0, 21, 22, 23})
        View(id)->updates = 0; // the initial updates

    doc.SyncCursor(40);
    EXPECT_EQ(View(0)->updates, 1);
    EXPECT_EQ(View(21)->updates, 1);
    EXPECT_EQ(View(22)->updates, 1);
    EXPECT_EQ(View(23)->updates, 0);
    EXPECT_EQ(Graph(2)->cursor, 40);
    EXPECT_EQ(Graph(20)->cursor, 40);

    doc.m_bFollowNewest = true;
    doc.SyncCursor(50);
    EXPECT_EQ(doc.m_nCursor, 50);
    EXPECT_EQ(View(0)->updates, 1);
    EXPECT_EQ(Graph(2)->cursor, 40);
}

TEST_F(CapDocWindowsTest, HorizontalScrollRepeatsOnTheOtherGraphViews)
{
    for (int id : {2, 3, 12, 23})
        doc.OpenWindow(id, true);
    doc.SyncHScroll(5, 77, Graph(3));
    const std::vector<std::pair<unsigned, unsigned>> once{{5, 77}};
    EXPECT_EQ(Graph(2)->hScrolls, once);
    EXPECT_TRUE(Graph(3)->hScrolls.empty());
    EXPECT_EQ(Graph(12)->hScrolls, once);
    doc.SyncVScroll(5, 77, Graph(3));
    EXPECT_EQ(Graph(2)->hScrolls, once);
}

TEST_F(CapDocWindowsTest, ViewsAreFoundWalkedAndClosedByWindowId)
{
    doc.OpenWindow(7, true);
    doc.OpenWindow(23, true);
    std::size_t position = 0;
    std::vector<int> ids;
    CView* view = nullptr;
    int id = 0;
    while (CFrameWnd* frame = doc.GetNextViewAndId(position, &view, &id)) {
        EXPECT_EQ(frame->GetActiveView(), view);
        ids.push_back(id);
    }
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(ids, (std::vector<int>{7, 23}));
    EXPECT_EQ(doc.FindView(8), nullptr);

    doc.CloseWindow(7);
    doc.CloseWindow(8); // none: nothing happens
    EXPECT_FALSE(doc.IsWindowOpen(7));
    EXPECT_TRUE(doc.IsWindowOpen(23));
}

class CCountedCapDoc : public CCapDoc {
public:
    explicit CCountedCapDoc(int& deleted) : m_deleted(deleted) {}
    ~CCountedCapDoc() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST_F(CapDocTest, DeletingADocumentDeletesItsWholeOverlayChain)
{
    int deleted = 0;
    {
        CCapDoc doc;
        for (int i = 0; i < 3; ++i)
            AddOverlay(doc, std::make_unique<CCountedCapDoc>(deleted));
        EXPECT_EQ(doc.GetOverlayCount(), 3);
        EXPECT_TRUE(doc.HasOverlays());
        EXPECT_TRUE(doc.CanAddOverlay());
    }
    EXPECT_EQ(deleted, 3);
}

TEST_F(CapDocTest, NewDocumentCopiesAndStampsTheDefaultNotes)
{
    settings.m_defaultNotes.RemoveAll();
    settings.m_defaultNotes.Add("Date", "Unknown");
    settings.m_defaultNotes.Add("Track", "Dry");
    CCapDoc doc;
    ASSERT_EQ(doc.GetNotes()->GetSize(), 2);
    EXPECT_NE(doc.GetNotes()->GetValue(0), "Unknown");
    EXPECT_EQ(doc.GetNotes()->GetValue(1), "Dry");
    EXPECT_EQ(doc.m_nFileFormat, 1u);
    EXPECT_EQ(doc.m_nCursor, -1);
    EXPECT_FALSE(doc.IsCapturing());
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CapDocFileTest : public CapDocTest {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("capdoc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(CapDocFileTest, SaveAndReopenAreByteIdentical)
{
    auto doc = Capture(30, 800);
    doc->m_aDataPoints[3].m_fTime = 0.12f;
    doc->m_notes.Add("Track", std::string("\xE9t\xE9", 3));
    doc->m_mainUnit.m_wFuelMap[1] = -5;
    const std::string first = (m_dir / "a.kcd").string();
    const std::string second = (m_dir / "b.kcd").string();
    ASSERT_TRUE(doc->OnSaveDocument(first));

    CCapDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(first));
    EXPECT_EQ(reopened.m_aDataPoints.size(), 30u);
    EXPECT_EQ(reopened.GetLastDataPoint(0).m_wRpm, 829);
    EXPECT_EQ(reopened.m_mainUnit.m_wFuelMap[1], -5);
    ASSERT_TRUE(reopened.OnSaveDocument(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST_F(CapDocFileTest, DamagedFileFailsWithItsReasonAndReadsNothing)
{
    auto doc = Capture(30, 800);
    const auto path = m_dir / "cut.kcd";
    ASSERT_TRUE(doc->OnSaveDocument(path.string()));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);

    CCapDoc reopened;
    EXPECT_FALSE(reopened.OnOpenDocument(path.string()));
    EXPECT_FALSE(reopened.GetFailureReason().empty());
    EXPECT_TRUE(reopened.m_aDataPoints.empty());
}

TEST_F(CapDocFileTest, FailedSaveIsReportedAndReplacesNothing)
{
    auto doc = Capture(3, 800);
    // A folder stands where the file would go: the rename into place fails.
    const auto occupied = m_dir / "occupied.kcd";
    std::filesystem::create_directories(occupied);
    std::ofstream(occupied / "inside") << "kept";

    EXPECT_FALSE(doc->OnSaveDocument(occupied.string()));
    EXPECT_FALSE(doc->GetFailureReason().empty());
    EXPECT_EQ(ReadBytes(occupied / "inside"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1); // no temporary left
}


class CapDocExportTest : public CapDocFileTest {
protected:
    CFakeCapDocHost host{{}};
};

TEST_F(CapDocExportTest, ExportWritesTheCaptureAndSaysItIsComplete)
{
    settings.m_defaultNotes.RemoveAll();
    settings.m_defaultNotes.Add("Track", "Dry");
    auto doc = Capture(26, 3000);
    auto& overlay = AddOverlay(*doc, Capture(50, 100));
    const std::string path = (m_dir / "run.csv").string();
    host.exportPath = path;
    doc->ExportCsv();

    EXPECT_EQ(host.messages, std::vector<std::string>{"Export of " + path + " complete."});
    const std::string text = ReadBytes(path);
    EXPECT_EQ(text.rfind("\"Notes\"\r\n\"\"\r\n\"Name\",\"Value\"\r\n\"Track\",\"Dry\"\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n\"1.00\",\"3025\",\"Idle\","), std::string::npos); // sample 25
    std::ostringstream expected;
    CCsvWriter(expected).WriteCapture(doc->m_notes, doc->m_mainUnit, doc->m_aDataPoints);
    EXPECT_EQ(text, expected.str()); // the capture only, not its overlay
    EXPECT_EQ(overlay.m_aDataPoints.size(), 50u);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CapDocExportTest, CancelledExportSaysNothingAndFailedExportSaysSo)
{
    auto doc = Capture(3, 3000);
    doc->ExportCsv(); // cancelled
    host.exportPath = "";
    doc->ExportCsv();
    EXPECT_EQ(host.exportDialogs, 2);
    EXPECT_TRUE(host.messages.empty());

    const std::string path = (m_dir / "missing" / "run.csv").string();
    host.exportPath = path;
    doc->ExportCsv();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Export of " + path + " failed."});
}

} // namespace
