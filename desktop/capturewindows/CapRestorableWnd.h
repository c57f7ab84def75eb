#pragma once
// The MDI child frame of every capture window. It carries the window id (taken at creation from
// CKorvaneWinApp::m_nCreatingWindowId), restores the position, size and state saved for that id
// and saves them again when it is destroyed (with the value range of a graph window), captions
// itself "<prefix> - <capture title without .kcd>", and rules on the commands while one of the
// capture's windows is active, in particular while the capture is live.
//
// The notes window uses it directly; the other capture windows use CCapFrameWnd. A view whose
// value range is saved with its window implements IValueRangeView.
#include "platform/framework/MDIChildWnd.h"

#include <string>

class IValueRangeView {
public:
    virtual ~IValueRangeView() = default;
    virtual void GetYRange(double& min, double& max) const = 0;
};

class CCapRestorableWnd : public CMDIChildWnd {
    Q_OBJECT
public:
    CCapRestorableWnd(CDocTemplate& docTemplate, CMDIFrameWnd& mainFrame);

    int GetWindowId() const override { return m_nWindowId; }
    // The caption changes at the next title update (InitialUpdateFrame does one).
    void SetWindowTitle(const std::string& prefix) override { m_strTitlePrefix = prefix; }
    std::string GetTitleText() const { return GetCaption(); }

    bool PreCreateWindow(CCreateStruct& cs) override;
    void ActivateFrame(int showCommand) override;
    void OnUpdateFrameTitle(bool addToTitle) override;
    void OnDestroy() override;

    // "<prefix> - <title>", the title cut before its first ".kcd" (exact case).
    static std::string MakeCaption(const std::string& prefix, const std::string& docTitle);

    int m_nWindowId = -1;
    std::string m_strTitlePrefix;

protected:
    bool IsCapturing() const;
    void EnableUnlessCapturing(CCmdUI& ui) const;

private:
    void AddAvailabilityRules();
};
