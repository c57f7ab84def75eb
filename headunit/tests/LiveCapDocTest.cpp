// The live capture against the simulated head unit in process (a clock that moves only when the
// test or the link says so) and against a scripted port for exact tick words.
#include "headunit/LiveCapDoc.h"

#include "capture/TestSettingsProvider.h"
#include "capture/tests/CapDocFakes.h"
#include "headunit/tests/FakeClock.h"
#include "headunit/tests/PacketBytes.h"
#include "headunit/tests/RecordingCommsUi.h"
#include "platform/serial/FakeSerialPort.h"
#include "tools/headunit-sim/HeadUnitModel.h"
#include "tools/headunit-sim/SimulatedSerialPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

class LiveCapDocTest : public testing::Test {
public:
    LiveCapDocTest() { settings.m_abRestore.fill(false); settings.m_abRestore[2] = settings.m_abRestore[23] = true; }

    // A live capture on the simulator; the caller runs OnNewDocument.
    std::unique_ptr<CLiveCapDoc> SimCapture()
    {
        auto port = std::make_unique<CSimulatedSerialPort>(model, [this] { return clock.Now(); });
        simPort = port.get();
        return std::make_unique<CLiveCapDoc>(std::move(port), &ui, &clock);
    }

    // Closes a document's windows (the fake frames) and deletes it.
    static void Close(std::unique_ptr<CLiveCapDoc>& doc)
    {
        if (doc)
            doc->OnCloseDocument();
        doc.reset();
    }

    CTestSettingsProvider settings;
    CScopedSettingsProvider installed{settings};
    CFakeCapDocHost host;
    CFakeClock clock;
    CRecordingCommsUi ui;
    CHeadUnitModel model;
    CSimulatedSerialPort* simPort = nullptr;
};

TEST_F(LiveCapDocTest, NewCaptureConnectsReadsTheConfigurationAndOpensItsWindows)
{
    model.SetWord(HeadUnitLayout::kFuelMap + 3, 0xFFFB);
    model.SetWord(HeadUnitLayout::kSerialNumber, 4321);
    auto doc = SimCapture();
    ASSERT_TRUE(doc->OnNewDocument());

    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 1);
    EXPECT_TRUE(doc->IsCapturing());
    EXPECT_TRUE(doc->m_bFollowNewest);
    EXPECT_FALSE(doc->m_bPaused);
    EXPECT_EQ(doc->m_mainUnit.m_wFuelMap[3], -5);
    EXPECT_EQ(doc->m_mainUnit.m_wSerialNumber, 4321);
    // The hidden frame first, then the default windows the records ask for.
    EXPECT_EQ(host.framesCreated, (std::vector<int>{1, 2, 23}));
    EXPECT_EQ(host.creatingId, -1);
    EXPECT_TRUE(host.messages.empty());
    Close(doc);
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
}

TEST_F(LiveCapDocTest, SamplesArriveInTheGraphViewsWithTimesFromTheirTicks)
{
    auto doc = SimCapture();
    ASSERT_TRUE(doc->OnNewDocument());
    auto* rpm = dynamic_cast<CRecordingGraphView*>(doc->FindView(2));
    ASSERT_NE(rpm, nullptr);
    EXPECT_TRUE(rpm->autoScroll);

    clock.Advance(std::chrono::seconds(1));
    doc->OnLinkTick();
    clock.Advance(std::chrono::milliseconds(250));
    doc->OnLinkTick();

    const auto& samples = doc->GetDataArray();
    ASSERT_GE(samples.size(), 25u);
    ASSERT_EQ(rpm->added.size(), 2u);
    EXPECT_EQ(static_cast<std::size_t>(rpm->added[0] + rpm->added[1]), samples.size());
    EXPECT_EQ(samples.front().m_fTime, 0.0f);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const std::uint16_t ticks = static_cast<std::uint16_t>(samples[i].m_wTicks - samples[i - 1].m_wTicks);
        EXPECT_FLOAT_EQ(samples[i].m_fTime, static_cast<float>(samples[i - 1].m_fTime + ticks / 625000.0));
    }
    EXPECT_TRUE(doc->IsModified());
    Close(doc);
}

TEST_F(LiveCapDocTest, SecondCaptureIsRefusedBeforeItTouchesAPort)
{
    auto first = SimCapture();
    ASSERT_TRUE(first->OnNewDocument());
    CFakeSerialPort* port = nullptr;
    {
        auto fake = std::make_unique<CFakeSerialPort>();
        port = fake.get();
        auto second = std::make_unique<CLiveCapDoc>(std::move(fake), &ui, &clock);
        EXPECT_FALSE(second->OnNewDocument());
        EXPECT_EQ(port->m_nOpenCount, 0);
        EXPECT_EQ(host.messages, std::vector<std::string>{CLiveCapDoc::kOnlyOneCapture});
        EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 2);
    }
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 1);
    EXPECT_TRUE(first->IsCapturing());
    Close(first);

    auto again = SimCapture(); // New works again once the capture is gone
    EXPECT_TRUE(again->OnNewDocument());
    Close(again);
}

TEST_F(LiveCapDocTest, FailedStartsReleaseTheCaptureCount)
{
    struct Case {
        const char* name;
        std::function<void(LiveCapDocTest&)> arrange;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"connecting cancelled", [](LiveCapDocTest& t) { t.ui.m_nCancelAfterPumps = 1; t.model.SetSilent(true); }, {}},
        {"configuration unreadable", [](LiveCapDocTest& t) { t.model.SetAnswersPaused(true); },
         {CLiveCapDoc::kConfigReadError}},
        {"no frame for the timer view", [](LiveCapDocTest& t) { t.host.failFrames = true; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        host.messages.clear();
        {
            auto doc = SimCapture();
            EXPECT_FALSE(doc->OnNewDocument());
            EXPECT_EQ(host.messages, c.messages);
            EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 1);
            Close(doc);
        }
        EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
        ui.m_nCancelAfterPumps = -1;
        model.SetSilent(false);
        model.SetAnswersPaused(false);
        host.failFrames = false;
    }
}

TEST_F(LiveCapDocTest, VanishedPortStopsTheCaptureOnceAndKeepsTheSamples)
{
    auto doc = SimCapture();
    ASSERT_TRUE(doc->OnNewDocument());
    clock.Advance(std::chrono::seconds(2));
    doc->OnLinkTick();
    const std::size_t kept = doc->GetDataArray().size();
    ASSERT_GT(kept, 0u);

    simPort->Vanish();
    clock.Advance(std::chrono::seconds(1));
    doc->OnLinkTick();
    doc->OnLinkTick();
    EXPECT_FALSE(doc->IsCapturing());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(CLiveCapDoc::kLinkLost), std::string::npos);
    EXPECT_EQ(doc->GetDataArray().size(), kept);

    const auto path = std::filesystem::temp_directory_path() / "livecap-vanished.kcd";
    EXPECT_TRUE(doc->OnSaveDocument(path.string()));
    CCapDoc reopened;
    EXPECT_TRUE(reopened.OnOpenDocument(path.string()));
    EXPECT_EQ(reopened.GetDataArray().size(), kept);
    std::filesystem::remove(path);
    Close(doc);
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
}

// A capture on a scripted port: the test delivers data packets with chosen tick words.
class LiveCapTicksTest : public LiveCapDocTest {
protected:
    LiveCapTicksTest()
    {
        auto fake = std::make_unique<CFakeSerialPort>();
        port = fake.get();
        port->Open(1, 19200);
        doc = std::make_unique<CLiveCapDoc>(std::move(fake), &ui, &clock);
        doc->m_bCapturing = true;
        settings.m_abRestore[2] = true;
        doc->OpenWindow(2, false);
        graph = dynamic_cast<CRecordingGraphView*>(doc->FindView(2));
    }
    ~LiveCapTicksTest() override { Close(doc); }

    void Tick(std::initializer_list<std::uint16_t> ticks)
    {
        for (std::uint16_t t : ticks)
            port->Deliver(DataPacket(t));
        doc->OnLinkTick();
    }
    std::vector<float> Times() const
    {
        std::vector<float> times;
        for (const auto& p : doc->GetDataArray())
            times.push_back(p.m_fTime);
        return times;
    }

    CFakeSerialPort* port = nullptr;
    std::unique_ptr<CLiveCapDoc> doc;
    CRecordingGraphView* graph = nullptr;
};

TEST_F(LiveCapTicksTest, TimesAreTheTickDifferencesModulo65536)
{
    Tick({100, 6350});
    Tick({65526});
    Tick({22});
    // Each time is the sum of the tick differences so far, rounded to a float once.
    const std::vector<float> expected{0.0f, 0.01f, static_cast<float>((6250 + 59176) / 625000.0),
                                      static_cast<float>((6250 + 59176 + 32) / 625000.0)};
    EXPECT_EQ(Times(), expected);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->added, (std::vector<int>{2, 1, 1}));
}

TEST_F(LiveCapTicksTest, PauseDropsSamplesAndHidesTheGapOnTheTimeAxis)
{
    Tick({1000});
    doc->m_bPaused = true;
    doc->SetModifiedFlag(false);
    const int updatesBefore = graph->updates;
    Tick({7250, 13500, 19750});
    EXPECT_EQ(doc->GetDataArray().size(), 1u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(graph->updates, updatesBefore);
    EXPECT_EQ(graph->added, (std::vector<int>{1}));

    doc->m_bPaused = false;
    Tick({26000}); // 25000 ticks after the last kept sample
    EXPECT_EQ(Times(), (std::vector<float>{0.0f, 0.04f}));
}

TEST_F(LiveCapTicksTest, TenHourCaptureKeepsEverySampleWithinHalfAFloatStepOfItsTickTime)
{
    // 25 samples a second with a little jitter, six to a tick as the link delivers them.
    constexpr int kSamples = 10 * 3600 * 25;
    std::vector<double> exact;
    exact.reserve(kSamples);
    std::uint16_t word = 1234;
    std::uint64_t ticksSinceFirst = 0;
    std::vector<std::uint16_t> batch;
    for (int i = 0; i < kSamples; ++i) {
        const std::uint16_t step = i == 0 ? 0 : static_cast<std::uint16_t>(25000 + (i % 7) * 3 - 9);
        word = static_cast<std::uint16_t>(word + step);
        ticksSinceFirst += step;
        exact.push_back(static_cast<double>(ticksSinceFirst) / CLiveCapDoc::kTicksPerSecond);
        port->Deliver(DataPacket(word));
        if (i % 6 == 5 || i + 1 == kSamples)
            doc->OnLinkTick();
    }

    const auto& samples = doc->GetDataArray();
    ASSERT_EQ(samples.size(), exact.size());
    int worst = 0;
    double worstError = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        const double halfStep = (std::nextafter(static_cast<float>(exact[i]), INFINITY) - static_cast<float>(exact[i])) / 2.0;
        const double error = std::fabs(samples[i].m_fTime - exact[i]) / halfStep;
        if (error > worstError) {
            worstError = error;
            worst = i;
        }
    }
    EXPECT_LE(worstError, 1.0 + 1e-6) << "sample " << worst << " at " << samples[worst].m_fTime << " s instead of "
                                      << exact[worst] << " s";
    EXPECT_NEAR(samples.back().m_fTime, 35999.96, 0.01);
}

TEST_F(LiveCapTicksTest, TickWithoutSamplesStillMarksModifiedAndTellsEveryView)
{
    Tick({});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(graph->added, (std::vector<int>{0}));
    EXPECT_GE(graph->updates, 2); // the initial update and this tick's
}

TEST_F(LiveCapDocTest, OpenedFileNeverConnectsAndOpensTheDefaultWindows)
{
    CCapDoc source;
    source.m_aDataPoints.resize(40);
    const auto path = std::filesystem::temp_directory_path() / "livecap-open.kcd";
    ASSERT_TRUE(source.OnSaveDocument(path.string()));

    auto fake = std::make_unique<CFakeSerialPort>();
    CFakeSerialPort* port = fake.get();
    auto doc = std::make_unique<CLiveCapDoc>(std::move(fake), &ui, &clock);
    ASSERT_TRUE(doc->OnOpenDocument(path.string()));
    EXPECT_FALSE(doc->IsCapturing());
    EXPECT_FALSE(doc->m_bFollowNewest);
    EXPECT_EQ(doc->GetDataArray().size(), 40u);
    EXPECT_EQ(host.framesCreated, (std::vector<int>{2, 23}));
    auto* rpm = dynamic_cast<CRecordingGraphView*>(doc->FindView(2));
    ASSERT_NE(rpm, nullptr);
    EXPECT_EQ(rpm->total, 40);
    EXPECT_FALSE(rpm->autoScroll);
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 1);
    doc->OnLinkTick(); // no capture: the port is never touched
    EXPECT_EQ(port->m_nOpenCount, 0);

    auto live = SimCapture(); // New while the opened capture is open
    EXPECT_FALSE(live->OnNewDocument());
    EXPECT_EQ(host.messages, std::vector<std::string>{CLiveCapDoc::kOnlyOneCapture});
    live.reset();
    std::filesystem::remove(path);
    Close(doc);
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
}

TEST_F(LiveCapDocTest, UnreadableFileReleasesTheCaptureCount)
{
    const auto path = std::filesystem::temp_directory_path() / "livecap-bad.kcd";
    std::ofstream(path) << "not a capture";
    auto doc = std::make_unique<CLiveCapDoc>(std::make_unique<CFakeSerialPort>(), &ui, &clock);
    EXPECT_FALSE(doc->OnOpenDocument(path.string()));
    EXPECT_FALSE(doc->GetFailureReason().empty());
    EXPECT_TRUE(host.framesCreated.empty());
    doc.reset();
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
    std::filesystem::remove(path);
}

} // namespace
