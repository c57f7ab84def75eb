#pragma once
// The "Notes" window of a capture (window 23): the notes of the capture's current graph (the
// capture itself or an overlay) as an editable name/value list, shown anew at every update of
// the capture. After every edit, also one that was cancelled or changed nothing, that graph's
// document is marked modified and the list's cells are read back into its notes; the list's
// empty rows past the notes add no empty notes.
//
// The view reaches the notes through NotesViewHooks(): by default a capture document's notes
// and its current graph's document (an overlay's when an overlay is current); a document
// without notes shows an empty list. Tests put their own documents behind the hooks.
#include "capture/NotesArray.h"
#include "desktop/capturewindows/ListEditView.h"

#include <functional>

class CDocument;

struct SNotesViewHooks {
    std::function<CNotesArray*(CDocument&)> notes;          // null: the document has no notes
    std::function<CDocument*(CDocument&)> currentGraphDoc;  // null: the document itself
};
SNotesViewHooks& NotesViewHooks();

class CCapNotesView : public CListEditView {
    Q_OBJECT
public:
    CCapNotesView();

    // The opener's window id; without one the view takes its frame's at its initial update.
    void SetWindowId(int id) { m_nWindowId = id; }
    int GetWindowId() const { return m_nWindowId; }

    void OnInitialUpdate() override;
    // Every update of the capture (a note added, another graph made current) shows the notes anew,
    // so an edit never reads back rows that no longer match the notes.
    void OnUpdate(CView*, long, void*) override { UpdateDisplay(); }
    // Refills the list from the current graph's notes, unless it already shows exactly these.
    void UpdateDisplay();
    void RefreshNotes() { UpdateDisplay(); }

protected:
    void OnEndLabelEdit(int row) override;

private:
    static constexpr int kNotesCellChars = 255;  // what a cell reads back, as the notes record reads a list

    CDocument* CurrentGraphDoc() const;

    int m_nWindowId = -1;
    CNotesArray m_shown;  // the notes the list was last filled with
    bool m_bFilled = false;  // whether the list was filled from notes (m_shown) at all
    bool m_bRefreshAfterEdit = false;
};
