// The capture menu of CCapFrameWnd: resource 13, greyed and checked by the capture's state, and
// the command chosen from it. Its items act only through this menu: the menu returns the chosen
// command instead of sending it, so the items that no key or button reaches (the View items,
// Align, Remove Last, Drag Race, the Zoom dialog, Auto Scroll) are answered here alone.
#include "desktop/capturewindows/CapFrameWnd.h"

#include "desktop/app/AppCommandIds.h"
#include "desktop/capturewindows/CapGraphView.h"
#include "desktop/app/KorvaneWinApp.h"
#include "platform/docview/CommandIds.h"
#include "platform/framework/Resources.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// Builds the menu recursively: a popup item becomes a submenu filled by the same function.
// Submenus and actions belong to the menu they are added to, so deleting the top menu frees them
// all.
void Fill(QMenu* menu, const std::vector<SMenuItem>& items)
{
    for (const SMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup()) {
            QMenu* popup = menu->addMenu(QString::fromLatin1(item.text));
            Fill(popup, item.popup);
        } else {
            QAction* action = menu->addAction(QString::fromLatin1(item.text));
            // The id stored here is the link back from an action to its command; Find and
            // contextMenuEvent both read it.
            action->setData(item.id);
            action->setEnabled(!item.greyed);
            action->setStatusTip(CResources::Get().GetPrompt(item.id));
        }
    }
}

// Searches depth first and returns the first match. A popup's own action is searched through but
// never returned, and an absent id gives nullptr, which Grey, Check and Rename quietly skip.
QAction* Find(QMenu* menu, unsigned id)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = Find(action->menu(), id))
                return found;
        } else if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

void Grey(QMenu* menu, std::initializer_list<unsigned> ids)
{
    for (unsigned id : ids)
        if (QAction* action = Find(menu, id))
            action->setEnabled(false);
}

void Check(QMenu* menu, unsigned id, bool checked)
{
    if (QAction* action = Find(menu, id)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void Rename(QMenu* menu, unsigned id, const std::string& text)
{
    if (QAction* action = Find(menu, id))
        action->setText(QString::fromLatin1(text));
}

} // namespace

// Starts from the resource's own state and then only takes away: no rule here enables an item
// again, so one greyed by several rules stays grey whatever their order. Returns nullptr if the
// menu resource is not registered.
QMenu* CCapFrameWnd::CreateCaptureMenu(QWidget* parent)
{
    const std::vector<SMenuItem>* items = CResources::Get().GetContextMenu(IDR_CONTEXT_GRAPH);
    if (!items)
        return nullptr;
    auto* menu = new QMenu(parent);
    Fill(menu, *items);

    if (CKorvaneWinApp* app = CKorvaneWinApp::Get()) {
        // A spare channel with function 0 keeps the resource's text.
        if (app->GetSpare1Function() != 0)
            Rename(menu, 96, app->GetSpare1Name());
        if (app->GetSpare2Function() != 0)
            Rename(menu, 97, app->GetSpare2Name());
    }
    // Windows 2 to 26 map to their View items by the base offset, so window 26 checks item 103.
    // The item stays enabled, since choosing it again closes the window.
    for (int id = 2; id <= 26; ++id)
        if (IsWindowOpen(id))
            Check(menu, id + ID_VIEW_WINDOW_BASE, true);
    // An analysis whose result window is already open cannot be started again from the menu.
    if (IsWindowOpen(25))
        Grey(menu, {ID_ANALYZE_DRAG});
    if (IsWindowOpen(26))
        Grey(menu, {ID_ANALYZE_DYNO});

    const SCaptureMenuFacts facts = GetCaptureMenuFacts();
    if (facts.capturing) {
        Check(menu, ID_AUTO_SCROLL, facts.followNewest);
        Grey(menu, {ID_ANALYZE_DRAG, ID_ANALYZE_DYNO});
    } else {
        Grey(menu, {ID_AUTO_SCROLL});
    }
    // The undo rule is needed only when a graph is active, because the first branch already greys
    // undo.
    if (!GetActiveGraphView())
        Grey(menu, {ID_ZOOM_X_IN, ID_ZOOM_X_OUT, ID_ZOOM_X_FULL, ID_ZOOM_Y_IN, ID_ZOOM_Y_OUT, ID_ZOOM_Y_FULL,
                    ID_ZOOM_Y_FIT, ID_ZOOM_X_SPECIFIC, ID_ZOOM_Y_SPECIFIC, ID_UNDO_ZOOM, ID_REFRESH,
                    ID_ANALYZE_DRAG, ID_ANALYZE_DYNO});
    else if (!CanUndoZoomOnAllGraphs())
        Grey(menu, {ID_UNDO_ZOOM});
    if (facts.capturing || !facts.canAddOverlay)
        Grey(menu, {ID_OVERLAY_ADD});
    if (!facts.hasOverlays)
        Grey(menu, {ID_OVERLAY_SHIFT_LEFT, ID_OVERLAY_SHIFT_RIGHT, ID_OVERLAY_SHIFT_LEFT_PAGE,
                    ID_OVERLAY_SHIFT_RIGHT_PAGE, ID_OVERLAY_ALIGN_DYNO, ID_OVERLAY_REMOVE_LAST,
                    ID_CURSOR_NEXT_OVERLAY, ID_CURSOR_PREV_OVERLAY});
    return menu;
}

// Shows the menu, waits for a choice, then acts on it.
void CCapFrameWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // The title bar keeps its window menu.
    if (!widget() || !widget()->geometry().contains(event->pos())) {
        CCapRestorableWnd::contextMenuEvent(event);
        return;
    }
    std::unique_ptr<QMenu> menu(CreateCaptureMenu(this));
    if (!menu)
        return;
    QAction* chosen = menu->exec(event->globalPos());
    // Read before the menu goes, because the action is destroyed with it. A dismissed menu gives
    // 0, which matches no command.
    const unsigned command = chosen ? chosen->data().toUInt() : 0;
    // The command may close this frame, which is the menu's parent and would delete it too, so the
    // menu is released first.
    menu.reset();
    OnCaptureMenuCommand(command);
}

void CCapFrameWnd::OnCaptureMenuCommand(unsigned command)
{
    // View items toggle: an open window is closed at once, a closed one is requested by a posted
    // message.
    if (command >= ID_VIEW_WINDOW_FIRST && command <= ID_VIEW_WINDOW_LAST) {
        const int id = static_cast<int>(command - ID_VIEW_WINDOW_BASE);
        if (IsWindowOpen(id))
            CloseWindow(id);
        else
            PostOpenWindow(id);
        return;
    }
    switch (command) {
    case ID_ZOOM_X_IN:
    case ID_ZOOM_X_OUT:
    case ID_ZOOM_X_FULL:
        // Saved before the zoom changes, so that undo has the earlier range to return to.
        SaveZoomOnAllGraphs();
        ApplyXZoomToAllGraphs(command);
        break;
    case ID_ZOOM_Y_IN:
    case ID_ZOOM_Y_OUT:
    case ID_ZOOM_Y_FULL:
    case ID_ZOOM_Y_FIT:
        // Every graph saves its state although only the active one changes, which keeps the undo
        // steps of all graphs level.
        SaveZoomOnAllGraphs();
        ApplyYZoom(command);
        break;
    case ID_ZOOM_X_SPECIFIC:
    case ID_ZOOM_Y_SPECIFIC:
        OnZoomSpecific(command);
        break;
    case ID_UNDO_ZOOM:
        UndoZoomOnAllGraphs();
        break;
    case ID_REFRESH:
        RedrawAllGraphs();
        break;
    case ID_AUTO_SCROLL:
        ToggleAutoScroll();
        break;
    case ID_WINDOW_LIST:
        ShowWindowList();
        break;
    default:
        // The overlay and analysis ids are tested as one run, so a new id placed inside it would
        // also go to the document. The cursor ids are named separately.
        if ((command >= ID_OVERLAY_ADD && command <= ID_ANALYZE_DYNO) || command == ID_CURSOR_NEXT_OVERLAY
            || command == ID_CURSOR_PREV_OVERLAY)
            OnDocumentCommand(command);
        break;
    }
}
