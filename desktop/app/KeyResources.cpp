// Key tables: the main table (every window), the capture windows' table and the notes table.
// The active window's table is searched first, then the main table.
#include "desktop/app/AppCommandIds.h"
#include "desktop/app/KorvaneResources.h"
#include "platform/docview/CommandIds.h"
#include "platform/framework/Resources.h"

namespace {

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;

SKeyBinding Key(Qt::Key key, unsigned id) { return {QKeyCombination(key), id}; }
SKeyBinding Key(Qt::KeyboardModifiers mods, Qt::Key key, unsigned id) { return {QKeyCombination(mods, key), id}; }

// Keys the capture and the notes tables share.
std::vector<SKeyBinding> DocumentKeys()
{
    return {Key(Ctrl, Qt::Key_W, ID_FILE_CLOSE), Key(Ctrl, Qt::Key_S, ID_FILE_SAVE),
            Key(Ctrl, Qt::Key_P, ID_FILE_PRINT), Key(Ctrl, Qt::Key_Z, ID_EDIT_UNDO),
            Key(Alt, Qt::Key_Backspace, ID_EDIT_UNDO), Key(Qt::Key_F7, ID_REFRESH)};
}

} // namespace

void RegisterKeyResources()
{
    CResources& res = CResources::Get();
    res.SetKeys(IDR_MAINFRAME, {Key(Ctrl, Qt::Key_N, ID_FILE_NEW), Key(Ctrl, Qt::Key_O, ID_FILE_OPEN),
                                Key(Ctrl, Qt::Key_T, ID_OBD_CLEAR_CODES),
                                Key(Ctrl | Alt, Qt::Key_F, ID_FUNNY_BUSINESS)});

    std::vector<SKeyBinding> capture = DocumentKeys();
    for (const SKeyBinding& key : {
             Key(Qt::Key_F8, ID_ZOOM_X_IN), Key(Shift, Qt::Key_F8, ID_ZOOM_X_OUT), Key(Ctrl, Qt::Key_F8, ID_ZOOM_X_FULL),
             Key(Qt::Key_F9, ID_ZOOM_Y_IN), Key(Shift, Qt::Key_F9, ID_ZOOM_Y_OUT), Key(Ctrl, Qt::Key_F9, ID_ZOOM_Y_FULL),
             Key(Qt::Key_Left, ID_SCROLL_LEFT), Key(Qt::Key_Right, ID_SCROLL_RIGHT),
             Key(Qt::Key_PageUp, ID_SCROLL_PAGE_LEFT), Key(Qt::Key_PageDown, ID_SCROLL_PAGE_RIGHT),
             Key(Qt::Key_Home, ID_SCROLL_HOME), Key(Qt::Key_End, ID_SCROLL_END),
             Key(Ctrl, Qt::Key_Left, ID_OVERLAY_SHIFT_LEFT), Key(Ctrl, Qt::Key_Right, ID_OVERLAY_SHIFT_RIGHT),
             Key(Ctrl | Shift, Qt::Key_Left, ID_OVERLAY_SHIFT_LEFT_PAGE),
             Key(Ctrl | Shift, Qt::Key_Right, ID_OVERLAY_SHIFT_RIGHT_PAGE),
             Key(Qt::Key_Tab, ID_CURSOR_NEXT_OVERLAY), Key(Shift, Qt::Key_Tab, ID_CURSOR_PREV_OVERLAY),
             Key(Qt::Key_Space, ID_SPACEBAR_NOTE)})
        capture.push_back(key);
    res.SetKeys(IDR_CAPTURE, capture);
    res.SetKeys(IDR_NOTES, DocumentKeys());
}
