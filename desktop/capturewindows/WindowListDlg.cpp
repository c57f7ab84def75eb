#include "desktop/capturewindows/WindowListDlg.h"

#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QVBoxLayout>

CWindowListDlg::CWindowListDlg(CMDIFrameWnd& mainFrame)
    : QDialog(&mainFrame), m_mainFrame(mainFrame), m_pList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Windows"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    CMDIChildWnd* active = mainFrame.MDIGetActive();
    for (CMDIChildWnd* child : mainFrame.GetChildren()) {
        if (child->isHidden()) // the live capture's own frame is no window to pick
            continue;
        auto* item = new QListWidgetItem(QString::fromLatin1(child->GetCaption()), m_pList);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(child)));
        if (child == active)
            m_pList->setCurrentItem(item);
    }
}

void CWindowListDlg::accept()
{
    if (QListWidgetItem* item = m_pList->currentItem()) {
        auto* chosen = static_cast<CMDIChildWnd*>(item->data(Qt::UserRole).value<void*>());
        // Only a window that is still there is activated.
        for (CMDIChildWnd* child : m_mainFrame.GetChildren())
            if (child == chosen) {
                if (child->isMinimized())
                    child->showNormal();
                m_mainFrame.GetMdiClient()->setActiveSubWindow(child);
                break;
            }
    }
    QDialog::accept();
}
