#include "platform/framework/MDIChildWnd.h"

#include "platform/docview/DocTemplate.h"
#include "platform/docview/Document.h"
#include "platform/docview/View.h"
#include "platform/framework/FormScroller.h"
#include "platform/framework/MDIFrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMdiArea>

#include <algorithm>

CMDIChildWnd::CMDIChildWnd(CDocTemplate& docTemplate, CMDIFrameWnd& mainFrame)
    : m_docTemplate(docTemplate), m_mainFrame(mainFrame)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QApplication::windowIcon());
    // The window's own menu knows the desktop's Close keys; Ctrl+W belongs to the key tables
    // (it closes the capture in some windows and does nothing in others).
    if (QMenu* menu = systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W));
            action->setShortcuts(keys);
        }
}

CMDIChildWnd::~CMDIChildWnd()
{
    if (!m_bDestroying) { // destroyed with its parent, without DestroyWindow
        m_bDestroying = true;
        OnDestroyFrame();
    }
}

bool CMDIChildWnd::Create()
{
    CCreateStruct cs;
    if (!PreCreateWindow(cs))
        return false;
    m_mainFrame.GetMdiClient()->addSubWindow(this);
    hide();
    m_bDefaultPlacement = cs.useDefault || !cs.rect.isValid();
    if (!m_bDefaultPlacement)
        setGeometry(cs.rect);
    else
        // The MDI client places a new window over the windows shown so far. One added before the
        // client has its final size (a document opened from the command line comes before the
        // main window is shown) is placed once it has it, over the frames shown before it was
        // added, as it would have been placed then.
        m_mainFrame.RunWhenClientSized(this, [this] { move(m_mainFrame.PlaceOfNewWindow()); });
    return true;
}

bool CMDIChildWnd::PreCreateWindow(CCreateStruct&)
{
    return true;
}

QSize CMDIChildWnd::DefaultSize() const
{
    const QSize client = mdiArea() ? mdiArea()->viewport()->size() : QSize(800, 600);
    QSize size(client.width() * 3 / 5, client.height() * 3 / 5);
    if (widget())
        size = size.expandedTo(widget()->minimumSizeHint() + QSize(8, 30));
    return size.boundedTo(client).expandedTo(QSize(160, 100));
}

int CMDIChildWnd::GetResourceId() const
{
    return m_docTemplate.GetResourceId();
}

void CMDIChildWnd::SetViewWidget(QWidget* view)
{
    if (CFormScroller::IsForm(*view))
        setWidget(new CFormScroller(view));
    else
        setWidget(view);
    m_sizeWithView = size();
}

void CMDIChildWnd::ResizeParentToFit()
{
    resize(sizeHint());
    m_sizeFitted = size();
}

void CMDIChildWnd::RefitToView()
{
    m_mainFrame.RunWhenClientSized(this, [this] {
        if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            return;
        if (size() != m_sizeFitted)
            m_sizeByUser = size();
        resize(sizeHint().expandedTo(m_sizeByUser));
        KeepInsideClient();
        m_sizeFitted = size();
    });
}

void CMDIChildWnd::KeepInsideClient()
{
    QMdiArea* area = mdiArea();
    // While the main window is hidden its client has no real size yet.
    if (!area || !area->isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const QRect client = area->viewport()->rect();
    if (client.isEmpty())
        return;
    QRect placed = geometry();
    placed.setSize(placed.size().boundedTo(client.size()));
    if (placed.right() > client.right())
        placed.moveRight(client.right());
    if (placed.bottom() > client.bottom())
        placed.moveBottom(client.bottom());
    placed.moveTopLeft(QPoint(std::max(placed.left(), 0), std::max(placed.top(), 0)));
    if (placed != geometry())
        setGeometry(placed);
}

void CMDIChildWnd::DestroyWindow()
{
    if (m_bDestroying)
        return;
    m_bDestroying = true;
    OnDestroy();
    OnDestroyFrame(); // the view leaves its document; that may close the document
    hide();
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    deleteLater();
    m_mainFrame.OnChildDestroyed(this);
}

void CMDIChildWnd::ActivateFrame(int showCommand)
{
    // The view arrives after the window was added: a frame that nothing places takes its default
    // size for it once, from the client as it is on the screen. A view that fitted its frame to
    // its form keeps that size.
    const bool takeDefaultSize = m_bDefaultPlacement && size() == m_sizeWithView;
    m_bDefaultPlacement = false;
    // Shown once the client has its final size, in the order the frames were opened: a frame
    // added after this one is placed over it as in a main window already on the screen, and a
    // frame is sized before it is minimised or maximised, so it restores to that size.
    m_mainFrame.RunWhenClientSized(this, [this, showCommand, takeDefaultSize] {
        if (takeDefaultSize)
            resize(DefaultSize());
        ShowAndActivate(showCommand);
    });
}

void CMDIChildWnd::ShowAndActivate(int showCommand)
{
    switch (showCommand) {
    case SW_SHOWMINIMIZED: showMinimized(); break;
    case SW_SHOWMAXIMIZED: showMaximized(); break;
    default: show(); break;
    }
    // Active before it is kept inside: a frame shown while the active one is maximised is
    // maximised in its turn by the MDI client, whether the showing activated it (the main window
    // has the focus) or not (it has not yet, just shown), and keeps its place for when it is
    // restored.
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    // A record saved on a larger screen, or a form larger than the client, still shows whole.
    KeepInsideClient();
}

void CMDIChildWnd::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
    m_mainFrame.OnUpdateFrameTitle();
}

std::string CMDIChildWnd::GetCaption() const
{
    return windowTitle().toLatin1().toStdString();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    event->ignore(); // the frame goes only through DestroyWindow
    if (m_bDestroying)
        return;
    CDocument* doc = GetActiveDocument();
    if (doc && doc->GetViews().size() == 1) {
        if (!doc->SaveModified())
            return;
        doc->OnCloseDocument(); // destroys this frame too
        return;
    }
    DestroyWindow();
}

void CMDIChildWnd::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    RememberNormalRect();
}

void CMDIChildWnd::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    RememberNormalRect();
}

void CMDIChildWnd::RememberNormalRect()
{
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) && !isShaded())
        m_rcNormal = geometry();
}
