#pragma once
// "Windows": the list of every MDI child window of the main frame by caption, the one chosen
// with OK (or a double click) becomes the active window. The capture menu's Window List item
// shows it.
#include <QDialog>

class CMDIFrameWnd;
class QListWidget;

class CWindowListDlg : public QDialog {
public:
    explicit CWindowListDlg(CMDIFrameWnd& mainFrame);

    QListWidget* List() const { return m_pList; }
    void accept() override;

private:
    CMDIFrameWnd& m_mainFrame;
    QListWidget* m_pList;
};
