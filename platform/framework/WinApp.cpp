#include "platform/framework/WinApp.h"

#include "desktop/config/MemoryProfileStore.h"
#include "platform/docview/CommandIds.h"
#include "platform/docview/DocTemplate.h"
#include "platform/docview/Document.h"
#include "platform/docview/View.h"
#include "platform/framework/LabelBuddies.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/PrintSupport.h"
#include "platform/framework/QSettingsProfileStore.h"
#include "platform/framework/UiHook.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include <filesystem>

namespace {
CWinApp* s_pApp = nullptr;

QString FromBytes(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

CWinApp::CWinApp(const QString& appName)
    : m_strAppName(appName), m_pProfileStore(std::make_unique<CMemoryProfileStore>())
{
    s_pApp = this;
    SetDocHost(this);
    if (qApp)
        qApp->installEventFilter(this);
    CLabelBuddies::Install();

    AddCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    AddCommand(ID_FILE_PRINT_SETUP, [this] { CPrintSupport::FilePrintSetup(m_pMainWnd.get()); });
    AddCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](unsigned id) { OnOpenRecentFile(id); });
    AddUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CCmdUI& ui) {
        ui.Enable(static_cast<int>(ui.m_nID - ID_FILE_MRU_FILE1) < m_recentFiles.GetCount());
    });
}

CWinApp::~CWinApp()
{
    if (qApp)
        qApp->removeEventFilter(this);
    CloseAllDocuments();
    m_pMainWnd.reset();
    m_aTemplates.clear();
    SetDocHost(nullptr);
    if (s_pApp == this)
        s_pApp = nullptr;
}

CWinApp* CWinApp::Get()
{
    return s_pApp;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    if (auto* store = dynamic_cast<CQSettingsProfileStore*>(m_pProfileStore.get()))
        store->Flush();
    return 0;
}

void CWinApp::SetRegistryKey(const QString& organisation)
{
    if (!m_bProfileGiven)
        m_pProfileStore = std::make_unique<CQSettingsProfileStore>(organisation, m_strAppName);
}

void CWinApp::SetProfileStore(std::unique_ptr<IProfileStore> store)
{
    m_pProfileStore = std::move(store);
    m_bProfileGiven = true;
}

IProfileStore& CWinApp::GetProfileStore()
{
    return *m_pProfileStore;
}

void CWinApp::LoadStdProfileSettings(int recentFiles)
{
    m_recentFiles = CRecentFileList(recentFiles);
    m_recentFiles.Load(*m_pProfileStore);
}

bool CWinApp::SaveStdProfileSettings()
{
    return m_recentFiles.GetSize() == 0 || m_recentFiles.Save(*m_pProfileStore);
}

CDocTemplate* CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate)
{
    m_aTemplates.push_back(std::move(docTemplate));
    return m_aTemplates.back().get();
}

std::vector<CDocTemplate*> CWinApp::GetDocTemplates() const
{
    std::vector<CDocTemplate*> templates;
    for (const auto& t : m_aTemplates)
        templates.push_back(t.get());
    return templates;
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path)
{
    m_bLastOpenFailed = false;
    if (m_aTemplates.empty())
        return nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        m_bLastOpenFailed = true;
        ReportError(path + "\n" + kFileNotFound);
        return nullptr;
    }
    CDocument* doc = m_aTemplates.front()->OpenDocumentFile(path);
    m_bLastOpenFailed = doc == nullptr;
    if (m_pMainWnd)
        m_pMainWnd->UpdateCommandUi();
    return doc;
}

void CWinApp::OnFileNew()
{
    if (!m_aTemplates.empty())
        m_aTemplates.front()->OpenDocumentFile("");
}

void CWinApp::OnFileOpen()
{
    if (m_aTemplates.empty())
        return;
    const std::string filter = m_aTemplates.front()->GetDocString(CDocTemplate::filterName);
    // The folder last used: this session's, else that of the newest recent file.
    const QString recentFolder = m_recentFiles.GetCount() > 0
        ? QFileInfo(QString::fromLocal8Bit(m_recentFiles[0].c_str())).absolutePath()
        : QString();
    const QString path = CUiHook::GetOpenFileName(
        m_pMainWnd.get(), QString::fromLatin1(filter) + QStringLiteral(";;All Files (*)"), recentFolder);
    if (!path.isEmpty())
        OpenDocumentFile(path.toLocal8Bit().toStdString());
}

void CWinApp::OnOpenRecentFile(unsigned id)
{
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_recentFiles.GetCount())
        return;
    const std::string path = m_recentFiles[index];
    m_bLastOpenFailed = false;
    if (!OpenDocumentFile(path) && m_bLastOpenFailed) {
        // Only a file that failed to open leaves the list; a refused open keeps its entry.
        for (int i = 0; i < m_recentFiles.GetCount(); ++i)
            if (m_recentFiles[i] == path) {
                m_recentFiles.Remove(i);
                break;
            }
    }
}

bool CWinApp::SaveAllModified()
{
    for (const auto& t : m_aTemplates)
        if (!t->SaveAllModified())
            return false;
    return true;
}

void CWinApp::CloseAllDocuments()
{
    for (const auto& t : m_aTemplates)
        t->CloseAllDocuments();
}

void CWinApp::SetMainWnd(std::unique_ptr<CMDIFrameWnd> frame)
{
    m_pMainWnd = std::move(frame);
}

CCommandRoute CWinApp::GetCommandRoute() const
{
    CCommandRoute route;
    CMDIChildWnd* child = m_pMainWnd ? m_pMainWnd->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    route.push_back(view);
    route.push_back(view ? view->GetDocument() : nullptr);
    route.push_back(child);
    route.push_back(const_cast<CWinApp*>(this));
    route.push_back(m_pMainWnd.get());
    return route;
}

bool CWinApp::UpdateCommand(CCmdUI& ui) const
{
    return CommandRouter::Update(GetCommandRoute(), ui);
}

bool CWinApp::IsCommandEnabled(unsigned id) const
{
    return CommandRouter::IsEnabled(GetCommandRoute(), id);
}

bool CWinApp::ExecuteCommand(unsigned id)
{
    const bool ran = CommandRouter::Execute(GetCommandRoute(), id);
    if (ran && s_pApp == this && m_pMainWnd)
        m_pMainWnd->UpdateCommandUi();
    return ran;
}

unsigned CWinApp::FindKeyCommand(QKeyCombination key) const
{
    // Shift+Tab arrives as Backtab; the tables speak of Tab.
    if (key.key() == Qt::Key_Backtab)
        key = QKeyCombination(key.keyboardModifiers() | Qt::ShiftModifier, Qt::Key_Tab);
    key = QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    const CResources& res = CResources::Get();
    if (CMDIChildWnd* child = m_pMainWnd ? m_pMainWnd->MDIGetActive() : nullptr)
        if (unsigned id = res.FindKey(child->GetResourceId(), key))
            return id;
    return m_pMainWnd ? res.FindKey(m_pMainWnd->GetResourceId(), key) : 0;
}

bool CWinApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_pMainWnd || widget->window() != m_pMainWnd.get() || QApplication::activeModalWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const unsigned id = FindKeyCommand(key->keyCombination());
    if (id == 0)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // no widget shortcut may take a bound key
        return true;
    }
    ExecuteCommand(id); // dropped when disabled
    return true;
}

CCommandLineInfo CWinApp::ParseCommandLine(const QStringList& arguments)
{
    CCommandLineInfo info;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.startsWith(QLatin1Char('-')))
            continue; // Qt's own switches; no others are known
        if (info.m_nShellCommand != CCommandLineInfo::FileOpen) {
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
            // Absolute at once: the recent-file list and another running instance read it
            // from folders other than the one it was typed in.
            info.m_strFileName = QDir::cleanPath(QFileInfo(arg).absoluteFilePath()).toLocal8Bit().toStdString();
        }
    }
    return info;
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return true;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return true;
    }
    return false;
}

IDocHost::EAnswer CWinApp::AskSaveChanges(const std::string& name)
{
    const auto answer = CUiHook::MessageBox(QStringLiteral("Save changes to %1?").arg(FromBytes(name)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question, m_pMainWnd.get());
    if (answer == QMessageBox::Yes)
        return EAnswer::Yes;
    if (answer == QMessageBox::No)
        return EAnswer::No;
    return EAnswer::Cancel;
}

std::optional<std::string> CWinApp::AskSaveAsPath(const CDocTemplate* docTemplate, const std::string& suggestion)
{
    const std::string filter = docTemplate ? docTemplate->GetDocString(CDocTemplate::filterName) : std::string();
    const std::string ext = docTemplate ? docTemplate->GetDocString(CDocTemplate::filterExt) : std::string();
    const QString path = CUiHook::GetSaveFileName(m_pMainWnd.get(), FromBytes(suggestion), QString::fromLatin1(filter),
                                                  QString::fromLatin1(ext));
    if (path.isEmpty())
        return std::nullopt;
    return path.toLocal8Bit().toStdString();
}

void CWinApp::ReportError(const std::string& message)
{
    CUiHook::MessageBox(FromBytes(message), QMessageBox::Ok, QMessageBox::Warning, m_pMainWnd.get());
}

void CWinApp::AddToRecentFileList(const std::string& path)
{
    m_recentFiles.Add(path);
}
