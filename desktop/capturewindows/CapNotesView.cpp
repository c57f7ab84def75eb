#include "desktop/capturewindows/CapNotesView.h"

#include "capture/CapDoc.h"
#include "capture/NotesArray.h"
#include "platform/docview/Document.h"
#include "platform/docview/FrameWnd.h"

SNotesViewHooks& NotesViewHooks()
{
    static SNotesViewHooks hooks{[](CDocument& doc) -> CNotesArray* {
        auto* capture = dynamic_cast<CCapDoc*>(&doc);
        return capture ? capture->GetNotes() : nullptr;
    }, [](CDocument& doc) -> CDocument* {
        auto* capture = dynamic_cast<CCapDoc*>(&doc);
        return capture ? capture->GetCurrentGraphDoc() : &doc;
    }};
    return hooks;
}

namespace {

CNotesArray* NotesOf(CDocument* doc)
{
    const SNotesViewHooks& hooks = NotesViewHooks();
    return doc && hooks.notes ? hooks.notes(*doc) : nullptr;
}

bool ShowsTheSame(const CNotesArray& a, const CNotesArray& b)
{
    return a.m_aNames == b.m_aNames && a.m_aValues == b.m_aValues;
}

} // namespace

CCapNotesView::CCapNotesView()
{
    // Small enough for the strip that auto-arrange leaves below the map windows on a 768-line
    // screen: a frame cannot shrink its view below this, so a larger minimum would push the
    // list's last line out of the window.
    setMinimumSize(200, 80);
}

CDocument* CCapNotesView::CurrentGraphDoc() const
{
    CDocument* doc = GetDocument();
    if (!doc)
        return nullptr;
    const SNotesViewHooks& hooks = NotesViewHooks();
    return hooks.currentGraphDoc ? hooks.currentGraphDoc(*doc) : doc;
}

void CCapNotesView::OnInitialUpdate()
{
    CListEditView::OnInitialUpdate();
    // An opener that gives no window id leaves the frame's.
    if (m_nWindowId < 0 && GetParentFrame())
        m_nWindowId = GetParentFrame()->GetWindowId();
    CNotesArray().SetupListColumns(*this, false);
    UpdateDisplay();
}

void CCapNotesView::UpdateDisplay()
{
    // An open editor keeps its cell; the list follows the notes when the edit has ended.
    if (GetEditColumn() >= 0) {
        m_bRefreshAfterEdit = true;
        return;
    }
    m_bRefreshAfterEdit = false;
    const CNotesArray* notes = NotesOf(CurrentGraphDoc());
    // A live capture updates its windows several times a second: a list that already shows these
    // notes keeps its rows, its current row and its scroll position, and is not painted again.
    if (m_bFilled && notes && ShowsTheSame(*notes, m_shown))
        return;
    if (notes) {
        notes->FillListCtrl(*this);
        m_shown.Copy(*notes);
    } else {
        DeleteAllItems();
        m_shown.RemoveAll();
    }
    m_bFilled = notes != nullptr;
}

void CCapNotesView::OnEndLabelEdit(int row)
{
    CListEditView::OnEndLabelEdit(row);
    CDocument* doc = CurrentGraphDoc();
    CNotesArray* notes = NotesOf(doc);
    if (!notes)
        return;
    doc->SetModifiedFlag();
    // The notes are read back from the list as the cells differ from what it was filled with:
    // a note the capture added meanwhile is kept, the list's empty rows past the notes add no
    // empty notes, and a text longer than a cell reads is only cut when it was edited.
    const auto cell = [this](int i, int column) { return GetItemText(i, column, kNotesCellChars).substr(0, kNotesCellChars); };
    const auto cut = [](const std::string& text) { return text.substr(0, kNotesCellChars); };
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const std::string name = cell(i, 0);
        const std::string value = cell(i, 1);
        if (i < m_shown.GetSize()) {
            if (name != cut(m_shown.GetName(i)))
                notes->SetName(i, name);
            if (value != cut(m_shown.GetValue(i)))
                notes->SetValue(i, value);
        } else if (!name.empty() || !value.empty()) {
            notes->Add(name, value);
        }
    }
    UpdateDisplay();
}
