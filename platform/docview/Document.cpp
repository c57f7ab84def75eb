#include "platform/docview/Document.h"

#include "platform/docview/CommandIds.h"
#include "platform/docview/DocHost.h"
#include "platform/docview/DocTemplate.h"
#include "platform/docview/FrameWnd.h"
#include "platform/docview/View.h"

#include <algorithm>
#include <filesystem>
#include <memory>

CDocument::CDocument()
{
    AddCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    AddCommand(ID_FILE_SAVE_AS, [this] { DoSave(""); });
    AddCommand(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
}

CDocument::~CDocument()
{
    for (CView* view : m_aViews)
        view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this)
        return;
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_aViews.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    const auto it = std::find(m_aViews.begin(), m_aViews.end(), view);
    if (it == m_aViews.end())
        return;
    m_aViews.erase(it);
    view->m_pDocument = nullptr;
    OnChangedViewList(); // may close and delete this document: return at once
}

void CDocument::UpdateAllViews(CView* sender, long hint, void* object)
{
    const auto views = m_aViews; // a view's update may open or close windows
    for (CView* view : views)
        if (view != sender && std::find(m_aViews.begin(), m_aViews.end(), view) != m_aViews.end())
            view->OnUpdate(sender, hint, object);
}

void CDocument::SetPathName(const std::string& path, bool addToRecent)
{
    m_strPathName = path;
    SetTitle(std::filesystem::path(path).filename().string());
    if (addToRecent)
        GetDocHost().AddToRecentFileList(path);
}

void CDocument::SetTitle(const std::string& title)
{
    m_strTitle = title;
    for (CFrameWnd* frame : CollectFrames())
        frame->OnUpdateFrameTitle(true);
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    DeleteContents();
    m_strFailure.clear();
    SetModifiedFlag(true); // half-read until ReadFile has succeeded
    if (!ReadFile(path)) {
        DeleteContents();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    m_strFailure.clear();
    if (!WriteFile(path))
        return false;
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    if (m_bInClose)
        return;
    m_bInClose = true;
    for (CFrameWnd* frame : CollectFrames())
        frame->DestroyWindow();
    while (!m_aViews.empty()) // views without a frame
        m_aViews.back()->DetachFromDocument();
    DeleteContents();
    if (m_pDocTemplate) {
        std::unique_ptr<CDocument> self = m_pDocTemplate->RemoveDocument(this);
        return; // self deletes this document here
    }
    m_bInClose = false;
}

void CDocument::DeleteContents()
{
}

void CDocument::OnChangedViewList()
{
    if (m_aViews.empty() && !m_bInClose && m_pDocTemplate)
        OnCloseDocument();
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const std::string name = m_strPathName.empty() ? m_strTitle : m_strPathName;
    switch (GetDocHost().AskSaveChanges(name)) {
    case IDocHost::EAnswer::Cancel:
        return false;
    case IDocHost::EAnswer::No:
        return true;
    case IDocHost::EAnswer::Yes:
        break;
    }
    return DoFileSave();
}

bool CDocument::DoFileSave()
{
    // After a failed save the same path would most likely fail again (a read-only folder, a
    // full disk): ask where to save instead, starting from the path that failed.
    if (m_bSaveFailed)
        return DoSave("", true);
    return DoSave(m_strPathName, true);
}

bool CDocument::DoSave(const std::string& path, bool replace)
{
    std::string target = path;
    if (target.empty()) {
        std::string suggestion = m_bSaveFailed && !m_strFailedPath.empty() ? m_strFailedPath : m_strTitle;
        if (m_pDocTemplate && !suggestion.empty()
            && std::filesystem::path(suggestion).extension().empty())
            suggestion += m_pDocTemplate->GetDocString(CDocTemplate::filterExt);
        const auto chosen = GetDocHost().AskSaveAsPath(m_pDocTemplate, suggestion);
        if (!chosen || chosen->empty())
            return false;
        target = *chosen;
    }
    if (!OnSaveDocument(target)) {
        const std::string reason = m_strFailure.empty() ? kFailedToSave : m_strFailure;
        GetDocHost().ReportError(target + "\n" + reason);
        m_bSaveFailed = true;
        m_strFailedPath = target;
        return false;
    }
    m_bSaveFailed = false;
    m_strFailedPath.clear();
    if (replace)
        SetPathName(target);
    return true;
}

bool CDocument::ReadFile(const std::string&)
{
    SetFailureReason("This kind of document cannot be read from a file.");
    return false;
}

bool CDocument::WriteFile(const std::string&)
{
    SetFailureReason("This kind of document cannot be written to a file.");
    return false;
}

std::vector<CFrameWnd*> CDocument::CollectFrames() const
{
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_aViews) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    return frames;
}
