#pragma once
// The MDI main frame: menu bar, toolbar, status bar and the MDI client that holds the child
// frames. Menus, the toolbar and prompts are built from CResources; every item and button sends
// its command id through the application's router, and is enabled, greyed or checked by the
// update handlers on the route before it is shown (menus when they open, the toolbar on idle).
//
// The menu bar is the main menu while no child is active, otherwise the menu of the active
// child's resource id. The popup "&Window" lists the open windows; the recent-file placeholder
// (ID_FILE_MRU_FILE1) in a menu turns into the recent-file entries.
//
// A subclass builds its bars in OnCreate (returning -1 when one cannot be made ends the program)
// with CreateToolBar and CreateStatusBar, and adds command handlers of its own.
#include "platform/docview/CmdTarget.h"
#include "platform/framework/Resources.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

class CMDIChildWnd;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // Makes the window: title, the menu of resourceId, then OnCreate. False when OnCreate fails.
    bool LoadFrame(int resourceId, const QString& title);
    virtual int OnCreate();

    // Places the window over the whole work area of its screen (less the panels of the desktop),
    // so the capture windows have room; ShowOnScreen shows it there, takes the window manager's
    // frame off its size and runs the layout steps that waited for that size over the whole
    // client (no scroll bars left from the hidden window's client), among them the showing of
    // the child frames opened meanwhile.
    void PlaceOnScreen();
    void ShowOnScreen();
    // A layout step that fills the MDI client (sizing or arranging child frames) runs once the
    // client has its final size: at once while the window is shown, else when it is first shown
    // (a document opened from the command line comes before that). The steps run in the order
    // they were given; a step whose context is destroyed first is dropped.
    void RunWhenClientSized(QObject* context, std::function<void()> step);
    bool IsClientSized() const;
    // Where the MDI client puts a window added to it now: where it overlaps the shown windows
    // least. Only while the client is sized; a hidden client places a window once it is shown,
    // over the windows shown by then, whenever they came.
    QPoint PlaceOfNewWindow();

    int GetResourceId() const { return m_nResourceId; }
    QMdiArea* GetMdiClient() const { return m_pMdiArea; }
    // The active child frame, null when none (or when it is going away).
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetChildren() const;
    // The resource id whose menu the menu bar shows now.
    int GetMenuResourceId() const { return m_nMenuResourceId; }
    QList<QMenu*> GetMenus() const;

    // Refreshes enabled and check state of the toolbar (and of the menu bar's popups).
    void UpdateCommandUi();
    void UpdateMenu(QMenu* menu);
    QToolBar* GetToolBar() const { return m_pToolBar; }
    QAction* FindToolBarAction(unsigned id) const;
    // A context menu from resource resourceId, updated through the router; the caller execs it.
    QMenu* CreateContextMenu(int resourceId, QWidget* parent);

    // Files dropped on the window: each is opened as the shell would open it.
    void OnDropFiles(const QList<QUrl>& urls);

    // Child frames report here.
    void OnChildDestroyed(CMDIChildWnd* child);
    void OnUpdateFrameTitle();

signals:
    // The client has its final size: the waiting layout steps run.
    void ClientSized();

protected:
    QToolBar* CreateToolBar(int resourceId);
    QStatusBar* CreateStatusBar(const std::vector<unsigned>& indicators);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AddFrameCommands();
    // Places windows over the whole client: its scroll bars are off meanwhile, and come back at
    // once (not at the next turn of the event loop) only where a window still needs them.
    void WithClientScrollBarsOff(const std::function<void()>& placeWindows);
    // Window > Tile: every shown window that is not minimised gets a tile of the client above
    // the rows of icons.
    void OnWindowTile();
    // Window > Arrange Icons: the minimised windows in rows along the bottom of the client;
    // returns the height of the rows (0 without icons).
    int ArrangeIcons();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void ShowMenuOf(int resourceId);
    std::vector<QMenu*>& MenusOf(int resourceId);
    QMenu* BuildPopup(const SMenuItem& item, QWidget* parent);
    void FillMenu(QMenu* menu, const std::vector<SMenuItem>& items);
    void FillRecentFiles(QMenu* menu);
    void FillWindowList(QMenu* menu);

    QMdiArea* m_pMdiArea;
    QToolBar* m_pToolBar = nullptr;
    QTimer* m_pIdleTimer;
    std::map<int, std::vector<QMenu*>> m_menus;
    int m_nResourceId = 0;
    int m_nMenuResourceId = 0;
    QString m_strTitle;
    bool m_bDestroying = false;
    bool m_bPlacing = false;  // ShowOnScreen has shown the window but not yet fitted it
};
