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
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>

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
    if (m_bDefaultPlacement) {
        // The view arrives after the window was added: size the window for it once, from the
        // client as it is on the screen, the MDI client places it. A view that fitted its frame
        // to its form keeps that size.
        m_bDefaultPlacement = false;
        if (size() == m_sizeWithView)
            m_mainFrame.RunWhenClientSized(this, [this] { TakeNormalSize(DefaultSize()); });
    }
    switch (showCommand) {
    case SW_SHOWMINIMIZED: showMinimized(); break;
    case SW_SHOWMAXIMIZED: showMaximized(); break;
    default: show(); break;
    }
    // A record saved on a larger screen, or a form larger than the client, still shows whole.
    KeepInsideClient();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

void CMDIChildWnd::TakeNormalSize(const QSize& size)
{
    // The size may come after the frame was shown minimised or maximised (a document opened from
    // the command line is sized once the main window is on the screen): the icon or the full
    // client stays as it is, and the size is the one the frame takes when it is restored.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        m_sizeWhenRestored = size;
        m_rcNormal.setSize(size);
        return;
    }
    resize(size);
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

void CMDIChildWnd::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // Restored (the state of the window itself changed, not only its activation): it takes the
    // size it was given while it was minimised or maximised.
    if (event->type() == QEvent::WindowStateChange && !static_cast<QWindowStateChangeEvent*>(event)->isOverride()
        && m_sizeWhenRestored.isValid() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        resize(std::exchange(m_sizeWhenRestored, QSize()));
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
