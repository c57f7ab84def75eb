#include "CapDocFakes.h"

#include "capture/CapDoc.h"
#include "capture/CapOverlayUi.h"
#include "capture/CaptureStream.h"
#include "capture/TestSettingsProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

class CScriptedOverlayUi : public ICapOverlayUi {
public:
    CScriptedOverlayUi() { SetCapOverlayUi(this); }
    ~CScriptedOverlayUi() override { SetCapOverlayUi(nullptr); }
    std::optional<std::string> AskOverlayPath() override { return path; }
    void ReportError(const std::string& text) override { errors.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::optional<std::string> path;
    std::vector<std::string> errors;
    std::vector<std::string> messages;
};

CDataPoint Rpm(int rpm)
{
    CDataPoint p;
    p.m_wRpm = static_cast<std::uint16_t>(rpm);
    return p;
}

// Samples whose RPM reaches 6000 at index `at` (never for a negative at).
std::vector<CDataPoint> Pull(int count, int at)
{
    std::vector<CDataPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back(Rpm(at >= 0 && i >= at ? 6000 : 3000));
    return points;
}

class CapDocOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A captured-data file with these samples.
    std::string CaptureFile(const std::string& name, const std::vector<CDataPoint>& points)
    {
        const std::string path = (dir / name).string();
        CNotesArray notes;
        CMainUnit unit;
        std::string error;
        EXPECT_TRUE(SaveCaptureFile(path, 1, points, notes, unit, error)) << error;
        return path;
    }

    // Adds an overlay from a file of these samples through the dialog.
    void Add(CCapDoc& doc, const std::string& name, const std::vector<CDataPoint>& points)
    {
        ui.path = CaptureFile(name, points);
        ASSERT_TRUE(doc.AddOverlay(true));
    }

    CTestSettingsProvider settings;
    CScopedSettingsProvider installed{settings};
    CScriptedOverlayUi ui;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("overlays-" + std::to_string(::getpid()));
};

TEST_F(CapDocOverlaysTest, AddedOverlaysJoinTheChainWithTheirFileNamesUntilFiveGraphs)
{
    CCapDoc doc;
    doc.SetTitle("Track day.kcd");
    for (int i = 1; i <= 4; ++i)
        Add(doc, "Run " + std::to_string(i) + ".kcd", Pull(50, 10));
    EXPECT_EQ(doc.GetGraphCount(), 5);
    EXPECT_FALSE(doc.CanAddOverlay());
    EXPECT_EQ(doc.GetOverlayTitle(0), "Track day");
    EXPECT_EQ(doc.GetOverlayTitle(4), "Run 4");
    EXPECT_EQ(doc.GetGraphDoc(2)->GetPathName(), (dir / "Run 2.kcd").string());
    EXPECT_EQ(doc.GetDataPoint(3, 10).m_wRpm, 6000);

    doc.RemoveLastOverlay(true);
    EXPECT_EQ(doc.GetGraphCount(), 4);
    EXPECT_EQ(doc.GetGraphDoc(4), nullptr);
    EXPECT_EQ(doc.GetOverlayTitle(3), "Run 3");
}

TEST_F(CapDocOverlaysTest, AFileThatDoesNotReadIsReportedAndChangesNothing)
{
    CCapDoc doc;
    const std::string corrupt = (dir / "corrupt.kcd").string();
    std::ofstream(corrupt, std::ios::binary) << "\x01\x00\x00\x00\xff\xff\xff\x7f garbage";
    ui.path = corrupt;
    EXPECT_FALSE(doc.AddOverlay(true));
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(doc.GetGraphCount(), 1);
    EXPECT_EQ(doc.m_pNextOverlay, nullptr);

    ui.path = std::nullopt; // cancelled
    EXPECT_FALSE(doc.AddOverlay(true));
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(doc.GetGraphCount(), 1);
}

TEST_F(CapDocOverlaysTest, TitlesLoseOnlyTheLowerCaseExtension)
{
    CCapDoc doc;
    for (const auto& [title, name] : {std::pair{"Run 3.kcd", "Run 3"}, {"Run 3.KCD", "Run 3.KCD"}, {"Run", "Run"}}) {
        doc.SetTitle(title);
        EXPECT_EQ(doc.GetOverlayTitle(0), name);
    }
    EXPECT_EQ(doc.GetOverlayTitle(1), "");
}

TEST_F(CapDocOverlaysTest, QuarterPageShiftsFollowTheFirstGraphWindow)
{
    CFakeCapDocHost host;
    CCapDoc doc;
    doc.OpenWindow(2, true);
    auto* graph = dynamic_cast<CRecordingGraphView*>(doc.FindView(2));
    ASSERT_NE(graph, nullptr);
    graph->visible = 101;
    doc.ShiftLastOverlay(10, true); // no overlay: nothing
    Add(doc, "a.kcd", Pull(10, -1));
    CCapDoc* overlay = doc.GetGraphDoc(1);
    for (const auto& [n, shift] : {std::pair{10, 25}, {-10, 0}, {-10, -25}, {1, -24}}) {
        doc.ShiftLastOverlay(n, true);
        EXPECT_EQ(overlay->m_nSampleShift, shift) << n;
    }
    EXPECT_EQ(doc.m_nSampleShift, 0);
    doc.CloseWindow(2); // the fake frame goes with its window
}

TEST_F(CapDocOverlaysTest, QuarterPagesOfTheWidestWindowAddUpWithoutOverflow)
{
    CFakeCapDocHost host;
    CCapDoc doc;
    doc.OpenWindow(2, true);
    auto* graph = dynamic_cast<CRecordingGraphView*>(doc.FindView(2));
    ASSERT_NE(graph, nullptr);
    graph->visible = 2147483647;  // the longest plot time
    Add(doc, "a.kcd", Pull(10, -1));
    CCapDoc* overlay = doc.GetGraphDoc(1);
    const int quarter = 2147483647 / 4;
    for (const auto& [n, shift] : {std::pair{10, quarter}, {10, 2 * quarter}, {10, 3 * quarter}, {10, 4 * quarter},
                                   {10, 2147483647}, {10, 2147483647}, {-10, 2147483647 - quarter}}) {
        doc.ShiftLastOverlay(n, true);
        EXPECT_EQ(overlay->m_nSampleShift, shift) << n;
    }
    doc.CloseWindow(2);
}

TEST_F(CapDocOverlaysTest, EachGraphsDataEndWhereItsShiftedSamplesEnd)
{
    CCapDoc doc;
    doc.m_aDataPoints.resize(300);
    Add(doc, "a.kcd", Pull(10, -1));
    CCapDoc* overlay = doc.GetGraphDoc(1);
    const auto size = static_cast<std::int64_t>(overlay->m_aDataPoints.size());
    EXPECT_EQ(doc.GetDataEnd(0), 300);
    for (int shift : {0, 250, -5, -100000, 2147483647}) {
        overlay->m_nSampleShift = shift;
        EXPECT_EQ(doc.GetDataEnd(1), std::max<std::int64_t>(0, shift + size)) << shift;
    }
    EXPECT_EQ(doc.GetDataEnd(2), 0);  // past the chain: no data
    EXPECT_EQ(doc.GetDataEnd(-1), 0);
}

TEST_F(CapDocOverlaysTest, AlignmentMovesEveryOverlayThatReaches6000AndSaysWhenOneDoesNot)
{
    CCapDoc doc;
    doc.m_aDataPoints = Pull(400, 300);
    Add(doc, "one.kcd", Pull(200, 120));
    Add(doc, "two.kcd", Pull(200, -1));
    doc.GetGraphDoc(2)->m_nSampleShift = 7;
    EXPECT_FALSE(doc.AlignOverlays());
    EXPECT_EQ(doc.GetGraphDoc(1)->m_nSampleShift, 180);
    EXPECT_EQ(doc.GetGraphDoc(2)->m_nSampleShift, 7);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Couldn't align all of the overlays."});
    EXPECT_FALSE(doc.AlignOverlays());
    EXPECT_EQ(doc.GetGraphDoc(1)->m_nSampleShift, 180);

    CCapDoc flat;
    flat.m_aDataPoints = Pull(100, -1);
    Add(flat, "three.kcd", Pull(100, 5));
    ui.messages.clear();
    EXPECT_FALSE(flat.AlignOverlays());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Couldn't find alignment location on first plot."});
    EXPECT_EQ(flat.GetGraphDoc(1)->m_nSampleShift, 0);
}

TEST_F(CapDocOverlaysTest, DynoSmoothingIsClampedInEveryGraph)
{
    CCapDoc doc;
    Add(doc, "a.kcd", Pull(10, -1));
    for (const auto& [width, stored] : {std::pair{1, 2}, {250, 100}, {-3, 100}, {12, 12}}) {
        doc.SetDynoSmoothing(width);
        EXPECT_EQ(doc.m_dynoAnalysis.m_nRpmSmoothing, stored) << width;
        EXPECT_EQ(doc.GetGraphDoc(1)->m_dynoAnalysis.m_nRpmSmoothing, stored) << width;
    }
}

TEST_F(CapDocOverlaysTest, SpacebarNoteOnlyWhileCapturing)
{
    CCapDoc doc;
    CDataPoint newest;
    newest.m_fTime = 12.5f;
    doc.m_aDataPoints = {CDataPoint{}, newest};
    const int before = doc.m_notes.GetSize();
    doc.AddSpacebarNote();
    EXPECT_EQ(doc.m_notes.GetSize(), before);
    EXPECT_FALSE(doc.IsModified());
    doc.m_bCapturing = true;
    doc.AddSpacebarNote();
    ASSERT_GT(doc.m_notes.GetSize(), 0);
    EXPECT_EQ(doc.m_notes.GetName(doc.m_notes.GetSize() - 1), "Spacebar hit at");
    EXPECT_EQ(doc.m_notes.GetValue(doc.m_notes.GetSize() - 1), "12.50 secs");
    EXPECT_TRUE(doc.IsModified());
}

} // namespace

namespace {
TEST_F(CapDocOverlaysTest, ANamedPipeIsRefusedAtOnceAsOverlayAndAsDocumentAndTheCaptureStays)
{
    const std::filesystem::path pipe = dir / "pipe.kcd";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CCapDoc doc;
    doc.m_aDataPoints = Pull(30, 5);
    ui.path = pipe.string();
    EXPECT_FALSE(doc.AddOverlay(true));
    EXPECT_EQ(ui.errors, std::vector<std::string>{"cannot read " + pipe.string() + ": not a regular file"});
    EXPECT_EQ(doc.m_pNextOverlay, nullptr);
    EXPECT_EQ(doc.m_aDataPoints.size(), 30u);

    CCapDoc opened;
    EXPECT_FALSE(opened.OnOpenDocument(pipe.string()));
    EXPECT_EQ(opened.GetFailureReason(), "cannot read " + pipe.string() + ": not a regular file");
}
} // namespace
