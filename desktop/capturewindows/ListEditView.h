#pragma once
// A view that is an editable report list (CListEditCtrl): the same in-place editing and
// drawing, and a selected row's highlight that reaches 2 pixels short of the client's right
// edge even when the columns end earlier.
#include "desktop/capturewindows/ListEditCtrl.h"
#include "platform/docview/View.h"

class CListEditView : public CListEditCtrl, public CView {
    Q_OBJECT
public:
    explicit CListEditView(QWidget* parent = nullptr);

protected:
    int HighlightRight(int columnsRight) const override;
};
