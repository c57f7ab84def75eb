#include "desktop/app/KorvaneWinApp.h"

#include "capture/SettingsProvider.h"
#include "desktop/app/AboutDlg.h"
#include "desktop/app/AppCommandIds.h"
#include "desktop/capturewindows/CapColorLegendView.h"
#include "desktop/analysis/CapDragAnalysisView.h"
#include "desktop/analysis/CapDynoAnalysisView.h"
#include "desktop/capturewindows/CapFormView.h"
#include "desktop/capturewindows/CapFrameWnd.h"
#include "desktop/capturewindows/CapGraphView.h"
#include "desktop/capturewindows/CapNotesView.h"
#include "desktop/capturewindows/CaptureDocument.h"
#include "desktop/settings/ComPortSettings.h"
#include "desktop/app/KorvaneResources.h"
#include "desktop/capturewindows/LiveCapDummyView.h"
#include "desktop/settings/LoggerCfgSheet.h"
#include "desktop/app/MainFrame.h"
#include "desktop/capturewindows/MapsFormView.h"
#include "headunit/Comms.h"
#include "headunit/ui/CommsQtUi.h"
#include "headunit/ui/HeadUnitSettingsCommand.h"
#include "headunit/Obd.h"
#include "headunit/ui/FunnyBusinessDlg.h"
#include "headunit/ui/ObdDisplayPropPage1.h"
#include "headunit/ui/ObdDisplayPropPage2.h"
#include "headunit/ui/ObdDisplayPropPage3.h"
#include "platform/framework/PropertySheet.h"
#include "platform/docview/CommandIds.h"
#include "platform/docview/DocTemplate.h"
#include "platform/docview/PathCompare.h"
#include "platform/docview/View.h"
#include "platform/framework/FrameFactories.h"
#include "platform/framework/Resources.h"
#include "platform/framework/ShellOpenChannel.h"
#include "platform/framework/UiHook.h"
#include "platform/shell/FileTypeRegistration.h"

#include <QApplication>
#include <QMdiArea>

#include <algorithm>
#include <iostream>

namespace {

// The document string of resource 4: the captured-data file type.
constexpr const char* kCaptureDocString =
    "\nUntitled\nCapture\nKorvane Captured Data Files (*.kcd)\n.kcd\nKorvane.Document\nKorvane Data File";

} // namespace

CKorvaneWinApp::CKorvaneWinApp()
    : CWinApp(QStringLiteral("Korvane")), m_strShellChannel(CShellOpenChannel::DefaultName())
{
    AddCommands();
}

CKorvaneWinApp::~CKorvaneWinApp()
{
    // Closing the documents and the main window runs this application's command handlers: that
    // happens while it is still whole, not in the base's destructor.
    CloseAllDocuments();
    SetMainWnd(nullptr);
    if (GetWindowHost() == this)
        SetWindowHost(nullptr);
    m_pShellChannel.reset();
    SetSettingsProvider(nullptr);
}

CKorvaneWinApp* CKorvaneWinApp::Get()
{
    return dynamic_cast<CKorvaneWinApp*>(CWinApp::Get());
}

void CKorvaneWinApp::AddCommands()
{
    AddUpdate(ID_FILE_NEW, [this](CCmdUI& ui) { ui.Enable(!IsCaptureOpen()); });
    AddUpdate(ID_FILE_OPEN, [this](CCmdUI& ui) { ui.Enable(!IsCaptureOpen()); });
    AddUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CCmdUI& ui) {
        const bool open = IsCaptureOpen();
        ui.Enable(!open && static_cast<int>(ui.m_nID - ID_FILE_MRU_FILE1) < GetRecentFileList().GetCount());
    });
    AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    AddCommand(ID_AUTO_ARRANGE, [this] { OnAutoArrange(); });
    AddCommand(ID_SETTINGS_HEAD_UNIT, [this] { OnSettingsHeadUnit(); });
    // Capture windows disable it, so it runs only when no capture window is active.
    AddCommand(ID_SETTINGS_WIN, [this] { OnSettingsWin(); });
    AddCommand(ID_FUNNY_BUSINESS, [this] { OnFunnyBusiness(); });
    AddCommand(ID_OBD_INFORMATION, [this] { ShowObdSheet(0); });
    AddCommand(ID_OBD_STORED_CODES, [this] { ShowObdSheet(1); });
    AddCommand(ID_OBD_PENDING_CODES, [this] { ShowObdSheet(2); });
    AddCommand(ID_OBD_CLEAR_CODES, [this] { OnObdClearCodes(); });
}

bool CKorvaneWinApp::InitInstance()
{
    CResources& res = CResources::Get();
    if (res.GetString(IDS_APP_NAME).empty())
        RegisterKorvaneResources();
    if (qApp)
        QApplication::setWindowIcon(res.GetIcon(IDR_MAINFRAME));
    SetRegistryKey(QStringLiteral("OrvellSoftware"));
    LoadStdProfileSettings(ID_FILE_MRU_COUNT);
    m_cfg.Load(GetProfileStore());
    SetSettingsProvider(&m_provider);
    InstallCaptureDocument();
    InstallComPortSettings(GetProfileStore());
    SetWindowHost(this);

    auto mainFrame = std::make_unique<CMainFrame>();
    CMainFrame& frame = *mainFrame;
    CreateTemplates(frame);
    if (!frame.LoadFrame(IDR_MAINFRAME, QStringLiteral("Korvane Win")))
        return false;
    SetMainWnd(std::move(mainFrame));
    frame.PlaceOnScreen();  // before any capture window takes its size from the client

    std::string error;
    if (!RegisterCapturedDataFileType(QCoreApplication::applicationFilePath().toStdString(), &error))
        std::cerr << "KorvaneW: the captured-data file type was not registered: " << error << '\n';

    CCommandLineInfo info = ParseCommandLine(m_arguments);
    // Opening by the shell: a file for an instance that already runs goes to it.
    m_pShellChannel = std::make_unique<CShellOpenChannel>();
    if (m_pShellChannel->Listen(m_strShellChannel)) {
        connect(m_pShellChannel.get(), &CShellOpenChannel::FilesReceived, this, [this](const QStringList& files) {
            if (CMDIFrameWnd* main = GetMainWnd()) {
                main->raise();
                main->activateWindow();
            }
            for (const QString& file : files)
                OpenDocumentFile(file.toLocal8Bit().toStdString());
        });
    } else {
        m_pShellChannel.reset();
        if (info.m_nShellCommand == CCommandLineInfo::FileOpen
            && CShellOpenChannel::Send(m_strShellChannel, {QString::fromLocal8Bit(info.m_strFileName)})) {
            m_bHandedOver = true;
            return false;
        }
    }

    if (info.m_nShellCommand == CCommandLineInfo::FileNew)
        info.m_nShellCommand = CCommandLineInfo::FileNothing; // a plain start opens no capture
    if (!ProcessShellCommand(info))
        return false;

    frame.ShowOnScreen();
    frame.UpdateCommandUi();
    return true;
}

int CKorvaneWinApp::ExitInstance()
{
    m_pShellChannel.reset();
    if (GetWindowHost() == this)
        SetWindowHost(nullptr);
    m_aOwnTemplates.clear();
    m_pLiveTemplate = m_pGraphTemplate = m_pNotesTemplate = m_pLegendTemplate = nullptr;
    m_pFuelMapsTemplate = m_pTimingMapsTemplate = m_pDragTemplate = m_pDynoTemplate = nullptr;
    RemoveComPortSettings();
    m_cfg.Save(GetProfileStore());
    return CWinApp::ExitInstance();
}

void CKorvaneWinApp::CreateTemplates(CMainFrame& mainFrame)
{
    const auto captureDoc = [] { return MakeCaptureDocument(); };
    const auto make = [&](int resourceId, CDocTemplate::FrameFactory frame, CDocTemplate::ViewFactory view) {
        return std::make_unique<CDocTemplate>(resourceId, resourceId == IDR_CAPTURE ? kCaptureDocString : "",
                                              captureDoc, std::move(frame), std::move(view));
    };
    const auto capFrame = MakeFrameFactory<CCapFrameWnd>(mainFrame);

    // In the order of the template table; only the Engine Monitor's is registered.
    auto own = [this](std::unique_ptr<CDocTemplate> t) {
        m_aOwnTemplates.push_back(std::move(t));
        return m_aOwnTemplates.back().get();
    };
    m_pLiveTemplate = own(make(IDR_CAPTURE, capFrame, MakeViewFactory<CLiveCapDummyView>()));
    m_pCaptureTemplate = AddDocTemplate(make(IDR_CAPTURE, capFrame, MakeViewFactory<CCapFormView>()));
    m_pGraphTemplate = own(make(IDR_CAPTURE, capFrame, MakeViewFactory<CCapGraphView>()));
    m_pNotesTemplate = own(make(IDR_NOTES, MakeFrameFactory<CCapRestorableWnd>(mainFrame), MakeViewFactory<CCapNotesView>()));
    m_pLegendTemplate = own(make(IDR_CAPTURE, capFrame, MakeViewFactory<CCapColorLegendView>()));
    m_pFuelMapsTemplate = own(make(IDR_FUELMAPS, capFrame, MakeViewFactory<CCapFuelMapsView>()));
    m_pTimingMapsTemplate = own(make(IDR_TIMINGMAPS, capFrame, MakeViewFactory<CCapTimingMapsView>()));
    m_pDragTemplate = own(make(IDR_DRAG, capFrame, MakeViewFactory<CCapDragAnalysisView>()));
    m_pDynoTemplate = own(make(IDR_DYNO, capFrame, MakeViewFactory<CCapDynoAnalysisView>()));
}

CDocTemplate* CKorvaneWinApp::GetWindowTemplate(int windowId)
{
    return WindowTemplate(windowId);
}

CDocTemplate* CKorvaneWinApp::WindowTemplate(int windowId) const
{
    if (windowId >= 2 && windowId <= 20)
        return m_pGraphTemplate;
    switch (windowId) {
    case 0: return m_pCaptureTemplate;
    case 1: return m_pLiveTemplate;
    case 21: return m_pFuelMapsTemplate;
    case 22: return m_pTimingMapsTemplate;
    case 23: return m_pNotesTemplate;
    case 24: return m_pLegendTemplate;
    case 25: return m_pDragTemplate;
    case 26: return m_pDynoTemplate;
    default: return nullptr;
    }
}

bool CKorvaneWinApp::IsCaptureOpen() const
{
    return m_pCaptureTemplate && m_pCaptureTemplate->GetFirstDocument();
}

void CKorvaneWinApp::OnFileNew()
{
    m_nCreatingWindowId = 0;
    CWinApp::OnFileNew();
    m_nCreatingWindowId = -1;
    LayOutNewCapture();
}

CDocument* CKorvaneWinApp::OpenDocumentFile(const std::string& path)
{
    m_bLastOpenFailed = false;
    if (CDocument* open = m_pCaptureTemplate ? m_pCaptureTemplate->GetFirstDocument() : nullptr) {
        if (!IsSamePath(open->GetPathName(), path))
            CUiHook::MessageBox(QString::fromLatin1(kOnlyOneOpen), QMessageBox::Ok, QMessageBox::Warning, GetMainWnd());
        return nullptr;
    }
    m_nCreatingWindowId = 0;
    CDocument* doc = CWinApp::OpenDocumentFile(path);
    m_nCreatingWindowId = -1;
    LayOutNewCapture();
    return doc;
}

// Every way of opening a capture comes here (New, Open, the recent files, the command line, the
// shell, a dropped file). A capture named on the command line opens before the main window is
// first shown, when its client has no real size: the arrangement waits for the size the user sees.
void CKorvaneWinApp::LayOutNewCapture()
{
    const auto layOut = [this] {
        if (!m_cfg.m_bLayoutSaved)
            OnAutoArrange();
        BringCaptureToTop();
    };
    if (CMDIFrameWnd* main = GetMainWnd())
        main->RunWhenClientSized(this, layOut);
    else
        layOut();
}

void CKorvaneWinApp::BringCaptureToTop()
{
    CDocument* doc = IsCaptureOpen() ? m_pCaptureTemplate->GetFirstDocument() : nullptr;
    if (!doc || !GetMainWnd())
        return;
    for (CView* view : doc->GetViews()) {
        auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        if (frame && frame->GetWindowId() >= 2 && frame->GetWindowId() <= 20 && !frame->IsIconic()) {
            GetMainWnd()->GetMdiClient()->setActiveSubWindow(frame);
            return;
        }
    }
}

void CKorvaneWinApp::OnAutoArrange()
{
    CDocument* doc = IsCaptureOpen() ? m_pCaptureTemplate->GetFirstDocument() : nullptr;
    if (!doc)
        return;
    for (CView* view : doc->GetViews())
        if (CFrameWnd* frame = view->GetParentFrame(); frame && frame->GetWindowId() == 0) {
            if (auto* capFrame = dynamic_cast<CCapFrameWnd*>(frame))
                capFrame->AutoArrange();
            return;
        }
}

void CKorvaneWinApp::OnAppAbout()
{
    CAboutDlg dialog(GetMainWnd());
    CUiHook::ExecDialog(dialog);
}

// A link of its own, closed when the command ends; its connecting dialog and messages are the
// Qt ones, so a head unit that does not answer can be cancelled. The sheet has no parent window.
void CKorvaneWinApp::OnSettingsHeadUnit()
{
    CCommsQtUi ui;
    CComms comms(nullptr, &ui);
    RunHeadUnitSettingsCommand(comms);
}

void CKorvaneWinApp::OnSettingsWin()
{
    RunLoggerCfgSheet(m_cfg, GetMainWnd());
}

const CWindowCfg* CKorvaneWinApp::Record(int id) const
{
    return id >= 0 && id < CLoggerCfg::kWindowCount ? &m_cfg.m_windows[static_cast<std::size_t>(id)] : nullptr;
}

CWindowCfg* CKorvaneWinApp::Record(int id)
{
    return id >= 0 && id < CLoggerCfg::kWindowCount ? &m_cfg.m_windows[static_cast<std::size_t>(id)] : nullptr;
}

bool CKorvaneWinApp::GetWindowRestore(int id) const
{
    const CWindowCfg* record = Record(id);
    return record ? record->GetRestore() : CWindowCfg().GetRestore();
}

bool CKorvaneWinApp::GetWindowShow(int id) const
{
    const CWindowCfg* record = Record(id);
    return record ? record->GetShow() : CWindowCfg().GetShow();
}

int CKorvaneWinApp::GetWindowStatus(int id) const
{
    const CWindowCfg* record = Record(id);
    return record ? record->GetStatus() : 0;
}

void CKorvaneWinApp::SetWindowStatus(int id, int status)
{
    if (CWindowCfg* record = Record(id))
        record->SetStatus(status);
}

bool CKorvaneWinApp::GetWindowRect(int id, int& left, int& top, int& width, int& height) const
{
    const CWindowCfg* record = Record(id);
    return record && record->GetRect(left, top, width, height);
}

void CKorvaneWinApp::SetWindowRect(int id, int left, int top, int width, int height)
{
    if (CWindowCfg* record = Record(id))
        record->SetRect(left, top, width, height);
}

bool CKorvaneWinApp::GetWindowYRange(int id, double& min, double& max) const
{
    const CWindowCfg* record = Record(id);
    return record && record->GetYRange(min, max);
}

void CKorvaneWinApp::SetWindowYRange(int id, double min, double max)
{
    if (CWindowCfg* record = Record(id))
        record->SetYRange(min, max);
}

std::string CKorvaneWinApp::GetSpare1Name() const { return ::GetSpare1Name(m_cfg.m_nSpare1Function); }
std::string CKorvaneWinApp::GetSpare1ShortName() const { return ::GetSpare1ShortName(m_cfg.m_nSpare1Function); }
std::string CKorvaneWinApp::GetSpare1Units() const { return ::GetSpare1Units(m_cfg.m_nSpare1Function); }
std::string CKorvaneWinApp::GetSpare1Format() const { return ::GetSpare1Format(m_cfg.m_nSpare1Function); }
std::string CKorvaneWinApp::GetSpare2Name() const { return ::GetSpare2Name(m_cfg.m_nSpare2Function); }
std::string CKorvaneWinApp::GetSpare2ShortName() const { return ::GetSpare2ShortName(m_cfg.m_nSpare2Function); }
std::string CKorvaneWinApp::GetSpare2Units() const { return ::GetSpare2Units(m_cfg.m_nSpare2Function); }
std::string CKorvaneWinApp::GetSpare2Format() const { return ::GetSpare2Format(m_cfg.m_nSpare2Function); }

void CKorvaneWinApp::OnFunnyBusiness()
{
    CFunnyBusinessDlg dlg(nullptr);
    CUiHook::ExecDialog(dlg);
}

void CKorvaneWinApp::ShowObdSheet(int page)
{
    CCommsQtUi ui;
    CComms comms(nullptr, &ui);
    if (!comms.Connect())
        return;  // the link has said why, or the user cancelled
    // Declared after the link, so the reader (whose end stops a thread still running) goes first.
    CObd obd;
    obd.SetComms(&comms);
    obd.StartThread();
    {
        CPropertySheet sheet(QString(), nullptr, page);
        CObdDisplayPropPage* pages[] = {new CObdDisplayPropPage1, new CObdDisplayPropPage2, new CObdDisplayPropPage3};
        for (CObdDisplayPropPage* pPage : pages) {
            pPage->SetObd(&obd);
            sheet.AddPage(pPage);
        }
        sheet.SetTitle("On-Board Diagnostics");
        sheet.DoModal();
    }  // the pages and their timers are gone before the thread stops
    CObd::StopThread();
}

void CKorvaneWinApp::OnObdClearCodes()
{
    CCommsQtUi ui;
    CComms comms(nullptr, &ui);
    if (!comms.Connect())
        return;
    CObd obd;
    obd.SetComms(&comms);
    obd.ClearTroubleCodes();
}
