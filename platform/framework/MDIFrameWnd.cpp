#include "platform/framework/MDIFrameWnd.h"

#include "platform/docview/CommandIds.h"
#include "platform/docview/Document.h"
#include "platform/docview/TileLayout.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/WinApp.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr const char* kDynamicProperty = "korvaneDynamic"; // recent files and window list
constexpr const char* kWindowMenuText = "&Window";

unsigned CommandOf(const QAction* action)
{
    return action->data().toUInt();
}

void ApplyState(QAction* action, const CCmdUI& ui)
{
    action->setEnabled(ui.m_bEnabled);
    if (ui.m_nCheck != 0 || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(ui.m_nCheck != 0);
    }
    if (ui.m_strText)
        action->setText(QString::fromLatin1(*ui.m_strText));
}

void UpdateAction(QAction* action)
{
    const unsigned id = CommandOf(action);
    CWinApp* app = CWinApp::Get();
    if (id == 0 || !app)
        return;
    CCmdUI ui(id);
    app->UpdateCommand(ui);
    ApplyState(action, ui);
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd()
    : m_pMdiArea(new QMdiArea(this)), m_pIdleTimer(new QTimer(this))
{
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    setAcceptDrops(true);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMDIFrameWnd::OnSubWindowActivated);
    // Idle update of the toolbar, as a message loop does between messages.
    m_pIdleTimer->setInterval(250);
    connect(m_pIdleTimer, &QTimer::timeout, this, &CMDIFrameWnd::UpdateCommandUi);
    AddFrameCommands();
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // Children going with the window must not rebuild menus of a half-destroyed frame.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    m_pIdleTimer->stop();
    m_bDestroying = true;
}

bool CMDIFrameWnd::LoadFrame(int resourceId, const QString& title)
{
    m_nResourceId = resourceId;
    m_strTitle = title;
    setWindowTitle(title);
    ShowMenuOf(resourceId);
    if (OnCreate() == -1)
        return false;
    m_pIdleTimer->start();
    UpdateCommandUi();
    return true;
}

int CMDIFrameWnd::OnCreate()
{
    return 0;
}

void CMDIFrameWnd::PlaceOnScreen()
{
    if (QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(shownOn->availableGeometry());
}

void CMDIFrameWnd::ShowOnScreen()
{
    m_bPlacing = true;
    show();
    // With a window manager the title bar and borders come on top of the geometry.
    QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect framed = frameGeometry();
    if (shownOn && framed.size() != size() && !shownOn->availableGeometry().contains(framed)) {
        const QRect area = shownOn->availableGeometry();
        resize(area.size() - (framed.size() - size()));
        move(area.topLeft());
    }
    m_bPlacing = false;
    // The client laid out its scroll bars from what its windows needed in the hidden window's
    // tiny client (a window maximised there is larger than it), and Qt hides them only at the
    // next turn of the event loop: the steps would size the windows for the client less the
    // scroll bars. They run over the whole client, as they do in a window already shown.
    WithClientScrollBarsOff([this] { emit ClientSized(); });
}

void CMDIFrameWnd::WithClientScrollBarsOff(const std::function<void()>& placeWindows)
{
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeWindows();
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool CMDIFrameWnd::IsClientSized() const
{
    // A hidden window's layout has not given the client its size yet.
    return isVisible() && !m_bPlacing;
}

void CMDIFrameWnd::RunWhenClientSized(QObject* context, std::function<void()> step)
{
    if (IsClientSized()) {
        step();
        return;
    }
    connect(this, &CMDIFrameWnd::ClientSized, context, std::move(step), Qt::SingleShotConnection);
}

QPoint CMDIFrameWnd::PlaceOfNewWindow()
{
    // The client keeps its placement to itself: an empty window, never shown, is added and taken
    // away again.
    QMdiSubWindow probe;
    m_pMdiArea->addSubWindow(&probe);
    const QPoint place = probe.pos();
    m_pMdiArea->removeSubWindow(&probe);
    return place;
}

void CMDIFrameWnd::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown by other means than ShowOnScreen: the layout has sized the client by now.
    if (!m_bPlacing)
        emit ClientSized();
}

void CMDIFrameWnd::AddFrameCommands()
{
    AddCommand(ID_WINDOW_CASCADE, [this] { m_pMdiArea->cascadeSubWindows(); });
    AddCommand(ID_WINDOW_TILE_HORZ, [this] { OnWindowTile(); });
    AddCommand(ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); });
    AddCommand(ID_APP_EXIT, [this] { close(); });
    AddCommand(ID_VIEW_TOOLBAR, [this] {
        if (m_pToolBar)
            m_pToolBar->setVisible(!m_pToolBar->isVisible());
    });
    AddUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) {
        ui.Enable(m_pToolBar != nullptr);
        ui.SetCheck(m_pToolBar && m_pToolBar->isVisible());
    });
    AddCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    AddUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
}

int CMDIFrameWnd::ArrangeIcons()
{
    // Icons (minimised windows) in rows along the bottom of the client, as many rows as they
    // need; every icon takes the place of the largest one, so none lies over another.
    std::vector<CMDIChildWnd*> icons;
    QSize iconSize;
    for (CMDIChildWnd* child : GetChildren())
        if (child->isMinimized() && !child->isHidden()) {
            icons.push_back(child);
            iconSize = iconSize.expandedTo(child->size());
        }
    const QSize client = m_pMdiArea->viewport()->size();
    const int count = static_cast<int>(icons.size());
    const std::vector<STileRect> places =
        ::ArrangeIcons(count, iconSize.width(), iconSize.height(), client.width(), client.height());
    for (std::size_t i = 0; i < icons.size(); ++i)
        icons[i]->move(places[i].x, places[i].y);
    return IconRowsHeight(count, iconSize.width(), iconSize.height(), client.width());
}

void CMDIFrameWnd::OnWindowTile()
{
    // The topmost window first, so the active one gets the top-left tile; frames that hide
    // themselves are no windows to tile, and minimised ones line up along the bottom.
    std::vector<CMDIChildWnd*> windows;
    const QList<QMdiSubWindow*> stack = m_pMdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (auto* child = dynamic_cast<CMDIChildWnd*>(*it);
            child && !child->IsDestroying() && !child->isHidden() && !child->isMinimized())
            windows.push_back(child);
    // Tiles count from the client's corner, so the client is scrolled back there first. They
    // cover the whole client.
    m_pMdiArea->horizontalScrollBar()->setValue(0);
    m_pMdiArea->verticalScrollBar()->setValue(0);
    WithClientScrollBarsOff([this, &windows] {
        const int iconRows = ArrangeIcons();
        const QSize client = m_pMdiArea->viewport()->size() - QSize(0, iconRows);
        const std::vector<STileRect> tiles =
            TileWindows(static_cast<int>(windows.size()), client.width(), client.height());
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // A maximised window would cover the others and the icons: it takes its tile like them.
            if (windows[i]->isMaximized())
                windows[i]->showNormal();
            windows[i]->setGeometry(tiles[i].x, tiles[i].y, tiles[i].width, tiles[i].height);
        }
    });
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    auto* child = dynamic_cast<CMDIChildWnd*>(m_pMdiArea->activeSubWindow());
    return child && !child->IsDestroying() ? child : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const
{
    std::vector<CMDIChildWnd*> children;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<CMDIChildWnd*>(window); child && !child->IsDestroying())
            children.push_back(child);
    return children;
}

QList<QMenu*> CMDIFrameWnd::GetMenus() const
{
    QList<QMenu*> menus;
    for (QAction* action : menuBar()->actions())
        if (action->menu())
            menus << action->menu();
    return menus;
}

void CMDIFrameWnd::UpdateCommandUi()
{
    if (m_pToolBar)
        for (QAction* action : m_pToolBar->actions())
            UpdateAction(action);
}

void CMDIFrameWnd::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            UpdateMenu(action->menu());
        else if (!action->isSeparator())
            UpdateAction(action);
    }
}

QAction* CMDIFrameWnd::FindToolBarAction(unsigned id) const
{
    if (m_pToolBar)
        for (QAction* action : m_pToolBar->actions())
            if (!action->isSeparator() && CommandOf(action) == id)
                return action;
    return nullptr;
}

QMenu* CMDIFrameWnd::CreateContextMenu(int resourceId, QWidget* parent)
{
    const auto* items = CResources::Get().GetContextMenu(resourceId);
    if (!items)
        return nullptr;
    auto* menu = new QMenu(parent);
    FillMenu(menu, *items);
    UpdateMenu(menu);
    return menu;
}

void CMDIFrameWnd::OnChildDestroyed(CMDIChildWnd*)
{
    if (m_bDestroying)
        return;
    OnSubWindowActivated(m_pMdiArea->activeSubWindow());
}

void CMDIFrameWnd::OnUpdateFrameTitle()
{
    if (m_bDestroying)
        return;
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    setWindowTitle(doc ? m_strTitle + QStringLiteral(" - ") + QString::fromLatin1(doc->GetTitle())
                       : m_strTitle);
}

QToolBar* CMDIFrameWnd::CreateToolBar(int resourceId)
{
    const CToolbarButtons* buttons = CResources::Get().GetToolbar(resourceId);
    if (!buttons)
        return nullptr;
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(resourceId));
    bar->setIconSize(QSize(16, 15));
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    const CResources& res = CResources::Get();
    for (unsigned id : *buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(res.GetIcon(id), res.GetToolTip(id));
        action->setData(id);
        action->setStatusTip(res.GetPrompt(id));
        action->setToolTip(res.GetToolTip(id));
        connect(action, &QAction::triggered, this, [id] {
            if (CWinApp* app = CWinApp::Get())
                app->ExecuteCommand(id);
        });
    }
    addToolBar(Qt::TopToolBarArea, bar);
    m_pToolBar = bar;
    return bar;
}

QStatusBar* CMDIFrameWnd::CreateStatusBar(const std::vector<unsigned>& indicators)
{
    QStatusBar* bar = statusBar();
    const QString ready = CResources::Get().GetPrompt(0xE001); // AFX_IDS_IDLEMESSAGE
    for (unsigned id : indicators) {
        auto* label = new QLabel(QString::fromLatin1(CResources::Get().GetString(id)), bar);
        label->setObjectName(QStringLiteral("indicator%1").arg(id));
        // Lock-key states cannot be read portably; the indicators stay greyed.
        label->setEnabled(false);
        bar->addPermanentWidget(label);
    }
    connect(bar, &QStatusBar::messageChanged, bar, [bar, ready](const QString& text) {
        if (text.isEmpty() && !ready.isEmpty())
            bar->showMessage(ready);
    });
    bar->showMessage(ready);
    bar->show();
    return bar;
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    CWinApp* app = CWinApp::Get();
    if (app && !app->SaveAllModified()) {
        event->ignore();
        return;
    }
    if (app)
        app->CloseAllDocuments();
    m_pIdleTimer->stop();
    event->accept();
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event)
{
    const auto urls = event->mimeData()->urls();
    event->acceptProposedAction();
    OnDropFiles(urls);
}

void CMDIFrameWnd::OnDropFiles(const QList<QUrl>& urls)
{
    CWinApp* app = CWinApp::Get();
    if (!app)
        return;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            app->OpenDocumentFile(url.toLocalFile().toLocal8Bit().toStdString());
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow*)
{
    CMDIChildWnd* child = MDIGetActive();
    const int resourceId = child && CResources::Get().GetMenu(child->GetResourceId())
                               ? child->GetResourceId() : m_nResourceId;
    ShowMenuOf(resourceId);
    OnUpdateFrameTitle();
    UpdateCommandUi();
}

void CMDIFrameWnd::ShowMenuOf(int resourceId)
{
    if (resourceId == m_nMenuResourceId && !menuBar()->actions().isEmpty())
        return;
    m_nMenuResourceId = resourceId;
    menuBar()->clear();
    for (QMenu* menu : MenusOf(resourceId))
        menuBar()->addMenu(menu);
}

std::vector<QMenu*>& CMDIFrameWnd::MenusOf(int resourceId)
{
    auto it = m_menus.find(resourceId);
    if (it != m_menus.end())
        return it->second;
    std::vector<QMenu*>& menus = m_menus[resourceId];
    if (const auto* popups = CResources::Get().GetMenu(resourceId))
        for (const SMenuItem& popup : *popups)
            menus.push_back(BuildPopup(popup, this));
    return menus;
}

QMenu* CMDIFrameWnd::BuildPopup(const SMenuItem& item, QWidget* parent)
{
    auto* menu = new QMenu(QString::fromLatin1(item.text), parent);
    FillMenu(menu, item.popup);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        FillRecentFiles(menu);
        FillWindowList(menu);
        UpdateMenu(menu);
    });
    return menu;
}

void CMDIFrameWnd::FillMenu(QMenu* menu, const std::vector<SMenuItem>& items)
{
    for (const SMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup()) {
            menu->addMenu(BuildPopup(item, menu));
        } else {
            QAction* action = menu->addAction(QString::fromLatin1(item.text));
            const unsigned id = item.id;
            action->setData(id);
            action->setEnabled(!item.greyed);
            action->setStatusTip(CResources::Get().GetPrompt(id));
            connect(action, &QAction::triggered, this, [id] {
                if (CWinApp* app = CWinApp::Get())
                    app->ExecuteCommand(id);
            });
        }
    }
}

void CMDIFrameWnd::FillRecentFiles(QMenu* menu)
{
    // The placeholder stays (hidden) as the anchor; entries go right after it.
    QAction* anchor = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->property(kDynamicProperty).toBool() && CommandOf(action) >= ID_FILE_MRU_FILE1
            && CommandOf(action) <= ID_FILE_MRU_LAST) {
            menu->removeAction(action);
            action->deleteLater();
        } else if (CommandOf(action) == ID_FILE_MRU_FILE1) {
            anchor = action;
        }
    }
    CWinApp* app = CWinApp::Get();
    if (!anchor || !app)
        return;
    const auto& files = app->GetRecentFileList().GetFiles();
    anchor->setVisible(files.empty());
    const QList<QAction*> actions = menu->actions();
    const int anchorIndex = static_cast<int>(actions.indexOf(anchor));
    QAction* before = anchorIndex + 1 < actions.size() ? actions[anchorIndex + 1] : nullptr;
    for (std::size_t i = 0; i < files.size(); ++i) {
        QString name = QString::fromLocal8Bit(files[i]);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), menu);
        const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        entry->setData(id);
        entry->setProperty(kDynamicProperty, true);
        entry->setStatusTip(CResources::Get().GetPrompt(id));
        connect(entry, &QAction::triggered, this, [id] {
            if (CWinApp* a = CWinApp::Get())
                a->ExecuteCommand(id);
        });
        menu->insertAction(before, entry);
    }
}

void CMDIFrameWnd::FillWindowList(QMenu* menu)
{
    if (menu->title() != QLatin1String(kWindowMenuText))
        return;
    for (QAction* action : menu->actions())
        if (action->property(kDynamicProperty).toBool() && CommandOf(action) == 0) {
            menu->removeAction(action);
            action->deleteLater();
        }
    std::vector<CMDIChildWnd*> children;
    for (CMDIChildWnd* child : GetChildren())
        if (!child->isHidden()) // a frame that hides itself (the live capture's) is no window to pick
            children.push_back(child);
    if (children.empty())
        return;
    menu->addSeparator()->setProperty(kDynamicProperty, true);
    CMDIChildWnd* active = MDIGetActive();
    int number = 1;
    for (CMDIChildWnd* child : children) {
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(child->windowTitle()));
        entry->setProperty(kDynamicProperty, true);
        entry->setCheckable(true);
        entry->setChecked(child == active);
        connect(entry, &QAction::triggered, child, [this, child] {
            if (child->isMinimized())
                child->showNormal();
            m_pMdiArea->setActiveSubWindow(child);
        });
    }
}
