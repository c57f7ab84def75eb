#pragma once
// The Engine Monitor (window 0): twenty read-only boxes with every channel of one sample as text,
// the sample under the graph cursor of the current graph, or the newest one while the capture
// follows its newest sample or has no cursor. The framework makes it with every capture; it
// offers no close of its own, and closing its frame closes the whole capture (after the usual
// offer to save it). It also opens windows on request (OnOpenView).
#include "platform/docview/View.h"

#include <QWidget>

#include <map>

class CCapDoc;
class QLabel;
class QLineEdit;

class CCapFormView : public QWidget, public CView {
    Q_OBJECT
public:
    CCapFormView();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, void* object) override;
    void UpdateDisplay() { OnUpdate(nullptr, 0, nullptr); }
    // The capture frame's request to open a window, whatever the window settings say.
    void OnOpenView(int windowId);

    // The box and the texts around it, by the ids of the form.
    QLineEdit* Box(int boxId) const;
    QLabel* Text(int textId) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCapDoc* GetCapDoc() const;
    void ForbidFrameClose();

    std::map<int, QLineEdit*> m_boxes;
    std::map<int, QLabel*> m_texts;
};
