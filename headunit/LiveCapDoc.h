#pragma once
// The document of every capture that has windows. Made new, it connects to the head unit, reads
// its configuration into the capture and records the samples that arrive; opened from a file,
// it only shows what the file holds and never touches the port.
//
// The recording is driven from outside: the hidden view of window 1 calls OnLinkTick every
// 250 ms, which reads the port and takes the decoded samples in (FetchDataPoints). A serial
// failure mid-capture (a vanished port, a failed read) stops the capture once: the port closes,
// the user is told, and every sample stays in the document for saving.
//
// One capture at a time: s_nLiveCaptures counts the documents from the start of their new- or
// open-document step to their destruction, whatever way they end, so New is refused while any
// capture with windows exists.
#include "capture/CapDoc.h"
#include "headunit/Comms.h"

#include <memory>
#include <string>

class ICommsUi;
class IMonotonicClock;
class ISerialPort;

class CLiveCapDoc : public CCapDoc {
public:
    static constexpr const char* kOnlyOneCapture =
        "Only one capture is allowed at a time.  Close the\ncurrent session before starting a new one.";
    static constexpr const char* kConfigReadError = "Error reading Korvane configuration information.";
    static constexpr const char* kLinkLost =
        "The connection to the Korvane head unit was lost and the capture has stopped.\n"
        "The samples captured so far are kept and can be saved.";
    static constexpr double kTicksPerSecond = 625000.0;

    // Null arguments take the real port of the settings, the installed link interface and the
    // system clock (see CComms).
    explicit CLiveCapDoc(std::unique_ptr<ISerialPort> port = nullptr, ICommsUi* ui = nullptr,
                         IMonotonicClock* clock = nullptr);
    ~CLiveCapDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;

    // One tick of the live capture: reads the port, takes the samples in, and stops the capture
    // when the link failed. Does nothing once the capture has stopped.
    void OnLinkTick();
    // Takes every sample waiting in the link into the capture (or drops them while paused).
    void FetchDataPoints();

    static int GetLiveCaptureCount() { return s_nLiveCaptures; }

    CComms m_comms;

private:
    bool ReadConfiguration();
    void StopAfterLinkFailure();

    // The time of the last kept sample at full precision. Each sample's float time is rounded
    // from it, so rounding never accumulates over a long capture.
    double RunningTimeOfLastSample() const;

    static int s_nLiveCaptures;
    bool m_bCounted = false;
    double m_dLastSampleTime = 0.0;
};
