#pragma once
// An MDI child frame: the Qt window around one view, made by a document template's frame
// factory. It takes the menu and key table of its template's resource id, keeps its normal
// (restored) rectangle for saving, and closes as a document frame does: closing the last frame
// of a document asks to save it and closes the document.
//
// Subclasses adjust creation in PreCreateWindow (position and size) and save their state in
// OnDestroy, which runs before the view leaves its document. A frame goes away only through
// DestroyWindow (which the document's close also calls); it is deleted later by the event loop.
//
// Factories for a template (see FrameFactories.h):
//   MakeFrameFactory<CMyFrame>(mainFrame), MakeViewFactory<CMyView>()
#include "platform/docview/FrameWnd.h"

#include <QMdiSubWindow>
#include <QRect>

class CDocTemplate;
class CMDIFrameWnd;

class CMDIChildWnd : public QMdiSubWindow, public CFrameWnd {
    Q_OBJECT
public:
    struct CCreateStruct {
        QRect rect;                 // MDI-client coordinates, used when useDefault is false
        bool useDefault = true;     // let the MDI client place and size the window
    };

    CMDIChildWnd(CDocTemplate& docTemplate, CMDIFrameWnd& mainFrame);
    ~CMDIChildWnd() override;

    // PreCreateWindow, then the window is added, hidden, to the MDI client. False: not made.
    // A frame without a given rectangle is placed by the MDI client as a new window, over the
    // frames shown before it; ActivateFrame shows it. Both wait for the client's final size.
    bool Create();
    virtual bool PreCreateWindow(CCreateStruct& cs);
    // Saves what the frame wants kept; runs once, while the view is still in place.
    virtual void OnDestroy() {}

    int GetResourceId() const;
    CDocTemplate& GetDocTemplate() const { return m_docTemplate; }
    CMDIFrameWnd& GetMainFrame() const { return m_mainFrame; }
    // The view's widget, shown inside the frame; a form view through a CFormScroller, so that a
    // frame smaller than its form scrolls it.
    void SetViewWidget(QWidget* view);
    // The frame takes the size that shows its view at the view's size hint (a form's own size)
    // and keeps its position. A frame whose view changed its size before the first show keeps
    // that size instead of the default one.
    void ResizeParentToFit();
    // After what the view shows changed: the frame takes that fit again, but never a size below
    // the one the user gave it (any size the frame has that the last fit did not give it; a
    // saved placement counts too), and it stays inside the MDI client's visible area. Runs once
    // the client has its final size; a frame not shown yet, minimised or maximised stays as it is.
    void RefitToView();
    // Whether the MDI client places and sizes the frame (no saved rectangle was given).
    bool HasDefaultPlacement() const { return m_bDefaultPlacement; }
    // Moves the frame, and shrinks it when it must, so that it lies inside the MDI client's
    // visible area; a minimised or maximised frame stays as it is.
    void KeepInsideClient();
    // The rectangle the window has when neither minimised nor maximised, in MDI-client coordinates.
    QRect GetNormalRect() const { return m_rcNormal; }
    bool IsDestroying() const { return m_bDestroying; }
    bool IsZoomed() const { return isMaximized(); }

    // CFrameWnd
    void DestroyWindow() override;
    bool IsIconic() const override { return isMinimized(); }
    void ActivateFrame(int showCommand) override;
    void SetCaption(const std::string& caption) override;
    std::string GetCaption() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RememberNormalRect();
    QSize DefaultSize() const;
    void ShowAndActivate(int showCommand);

    CDocTemplate& m_docTemplate;
    CMDIFrameWnd& m_mainFrame;
    QRect m_rcNormal;
    bool m_bDestroying = false;
    bool m_bDefaultPlacement = true;
    QSize m_sizeWithView;  // the frame's size when its view arrived
    QSize m_sizeFitted;    // the size the last fit gave the frame
    QSize m_sizeByUser;    // the size the user gave the frame since it opened: no fit goes below it
};
