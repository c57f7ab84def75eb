#pragma once
// The application object of KorvaneW. It starts and ends the program, owns the settings
// (CLoggerCfg, loaded at start from the QSettings profile and saved at exit) and the nine
// document templates through which every capture window is made, keeps one capture at a time,
// and answers the commands that belong to no capture window.
//
// Window ids: whoever creates a capture frame stores its window id in m_nCreatingWindowId
// first; the frame copies it in PreCreateWindow (New and Open store 0, for the Engine Monitor).
//
// Extending it:
//  - a capture window: its template in CreateTemplates, its window id in WindowTemplate;
//  - the capture document: CaptureDocument.cpp (factory and hooks);
//  - a dialog command (settings sheets, OBD-II, fault counters): AddCommand(ID_..., ...) in the
//    constructor; until a command has a handler nothing answers it and it stays disabled.
#include "desktop/config/LoggerCfg.h"
#include "desktop/config/LoggerCfgProvider.h"
#include "platform/docview/WindowHost.h"
#include "platform/framework/WinApp.h"

#include <memory>

class CDocTemplate;
class CMainFrame;
class CShellOpenChannel;

class CKorvaneWinApp : public CWinApp, public IWindowHost {
    Q_OBJECT
public:
    CKorvaneWinApp();
    ~CKorvaneWinApp() override;

    static CKorvaneWinApp* Get();

    bool InitInstance() override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(const std::string& path) override;
    void OnFileNew() override;

    // IWindowHost: the capture document opens its windows through these (installed at start).
    // Window ids: 0 Engine Monitor, 1 live frame, 2-20 graphs, 21 fuel maps, 22 timing maps,
    // 23 notes, 24 legend, 25 drag race, 26 dyno.
    CDocTemplate* GetWindowTemplate(int windowId) override;
    void SetCreatingWindowId(int windowId) override { m_nCreatingWindowId = windowId; }
    int GetCreatingWindowId() const override { return m_nCreatingWindowId; }

    bool IsCaptureOpen() const;
    void BringCaptureToTop();
    void OnAutoArrange();
    void OnAppAbout();
    // The head-unit settings sheet over a link of its own (headunit/ui/HeadUnitSettingsCommand.h).
    void OnSettingsHeadUnit();
    void OnSettingsWin();
    // The head unit's fault counters and the OBD-II sheet (pages 0 to 2) and clearing; each
    // makes and connects a link of its own.
    void OnFunnyBusiness();
    void ShowObdSheet(int page);
    void OnObdClearCodes();

    // Arguments of the program (the first is the program itself); set before InitInstance.
    void SetArguments(const QStringList& arguments) { m_arguments = arguments; }
    // The local socket through which the shell's later starts hand files to this instance.
    void SetShellChannelName(const QString& name) { m_strShellChannel = name; }
    // InitInstance gave the command line's file to an instance already running: end quietly.
    bool HandedToRunningInstance() const { return m_bHandedOver; }

    // Settings accessors. Window ids outside 0 to 26 have no record: reads give the defaults of
    // a record, writes are ignored.
    bool GetRememberWindowSettings() const { return m_cfg.m_bRememberWindowSettings; }
    bool GetRememberActiveViews() const { return m_cfg.m_bRememberActiveViews; }
    int GetDefaultPlotTime() const { return m_cfg.m_nDefaultPlotTime; }
    void SetDefaultPlotTime(int seconds) { m_cfg.SetDefaultPlotTime(seconds); }
    bool GetWindowRestore(int id) const;
    bool GetWindowShow(int id) const;
    int GetWindowStatus(int id) const;
    void SetWindowStatus(int id, int status);
    bool GetWindowRect(int id, int& left, int& top, int& width, int& height) const;
    void SetWindowRect(int id, int left, int top, int width, int height);
    bool GetWindowYRange(int id, double& min, double& max) const;
    void SetWindowYRange(int id, double min, double max);
    int GetSerialPortNum() const { return m_cfg.m_nSerialPortNum; }
    void SetSerialPortNum(int port) { m_cfg.m_nSerialPortNum = port; }
    int GetSpare1Function() const { return m_cfg.m_nSpare1Function; }
    void SetSpare1Function(int function) { m_cfg.m_nSpare1Function = function; }
    int GetSpare2Function() const { return m_cfg.m_nSpare2Function; }
    void SetSpare2Function(int function) { m_cfg.m_nSpare2Function = function; }
    int GetMapSensorType() const { return m_cfg.m_nMapSensorType; }
    void SetMapSensorType(int type) { m_cfg.m_nMapSensorType = type; }
    std::string GetSpare1Name() const;
    std::string GetSpare1ShortName() const;
    std::string GetSpare1Units() const;
    std::string GetSpare1Format() const;
    std::string GetSpare2Name() const;
    std::string GetSpare2ShortName() const;
    std::string GetSpare2Units() const;
    std::string GetSpare2Format() const;

    // The one-capture messages.
    static constexpr const char* kOnlyOneOpen =
        "Only one capture can be open at a time.  Close the\ncurrent capture before opening a new one.";

    CDocTemplate* m_pLiveTemplate = nullptr;
    CDocTemplate* m_pCaptureTemplate = nullptr;
    CDocTemplate* m_pGraphTemplate = nullptr;
    CDocTemplate* m_pNotesTemplate = nullptr;
    CDocTemplate* m_pLegendTemplate = nullptr;
    CDocTemplate* m_pFuelMapsTemplate = nullptr;
    CDocTemplate* m_pTimingMapsTemplate = nullptr;
    CDocTemplate* m_pDragTemplate = nullptr;
    CDocTemplate* m_pDynoTemplate = nullptr;
    CLoggerCfg m_cfg;
    int m_nCreatingWindowId = -1;

private:
    void CreateTemplates(CMainFrame& mainFrame);
    // The arrangement (without a saved layout) and the graph window brought to the top, once the
    // main window's client has its final size.
    void LayOutNewCapture();
    CDocTemplate* WindowTemplate(int windowId) const;
    void AddCommands();
    CWindowCfg* Record(int id);
    const CWindowCfg* Record(int id) const;

    CLoggerCfgProvider m_provider{m_cfg};
    std::vector<std::unique_ptr<CDocTemplate>> m_aOwnTemplates; // the eight unregistered ones
    QStringList m_arguments;
    QString m_strShellChannel;
    std::unique_ptr<CShellOpenChannel> m_pShellChannel;
    bool m_bHandedOver = false;
};
