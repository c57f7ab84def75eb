#pragma once
// A document: the data behind one or more views. It keeps its views (through the CView
// interface), a modified flag, its path and title, and tells its views of changes with
// UpdateAllViews. Subclasses read and write their files by overriding ReadFile and WriteFile;
// the hooks OnNewDocument, OnOpenDocument, OnSaveDocument and OnCloseDocument may be extended.
//
// Documents made by a CDocTemplate belong to it: OnCloseDocument destroys the frames of the
// document's views and then the document itself (so nothing may touch it afterwards). A document
// without a template (an overlay, a map file read on the side) is only emptied by it.
//
// Saving: DoFileSave saves under the path (asking for one when there is none, or when the last
// save failed, so a read-only folder or a full disk never leaves discarding as the only way
// out), DoSave(path) saves as; SaveModified asks "save changes?" through IDocHost when the
// document is modified.
// Every failure is reported through IDocHost and returned as false.
// The document answers Save, Save As and Close itself; availability rules belong to the frames
// (an update handler anywhere on the route rules, see CommandRouter.h).
#include "platform/docview/CmdTarget.h"

#include <string>
#include <vector>

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
public:
    // Answers ID_FILE_SAVE (DoFileSave), ID_FILE_SAVE_AS (DoSave("")) and ID_FILE_CLOSE
    // (SaveModified, then OnCloseDocument).
    CDocument();
    ~CDocument() override;

    // Views.
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_aViews; }
    // Calls OnUpdate on every view except the sender.
    void UpdateAllViews(CView* sender, long hint = 0, void* object = nullptr);

    // State.
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file's name); adds the path to the recent files if asked.
    void SetPathName(const std::string& path, bool addToRecent = true);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    bool IsClosing() const { return m_bInClose; }

    // Hooks.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual void OnCloseDocument();
    // Empties the document (before a new one, an open and at close). Default: nothing.
    virtual void DeleteContents();
    // Called when the view list changed; closes the document once its last view has gone.
    virtual void OnChangedViewList();

    // Saving.
    virtual bool SaveModified();
    bool DoFileSave();
    // Saves under path (empty: ask for one); on success the document takes the new path.
    bool DoSave(const std::string& path, bool replace = true);

    // Why the last ReadFile or WriteFile failed, for the report (empty: the standard text).
    const std::string& GetFailureReason() const { return m_strFailure; }

    // Standard texts of the failure reports.
    static constexpr const char* kFailedToOpen = "Failed to open document.";
    static constexpr const char* kFailedToSave = "Failed to save document.";

protected:
    // File contents; both return false on failure, after SetFailureReason when they know why.
    virtual bool ReadFile(const std::string& path);
    virtual bool WriteFile(const std::string& path);
    void SetFailureReason(std::string reason) { m_strFailure = std::move(reason); }

private:
    friend class CDocTemplate;
    std::vector<CFrameWnd*> CollectFrames() const;

    std::vector<CView*> m_aViews;
    std::string m_strPathName;
    std::string m_strTitle;
    std::string m_strFailure;
    CDocTemplate* m_pDocTemplate = nullptr;
    bool m_bModified = false;
    bool m_bInClose = false;
    bool m_bSaveFailed = false;     // the last save failed: the next Save asks for a path
    std::string m_strFailedPath;    // where it failed, the Save As dialog's suggestion
};
