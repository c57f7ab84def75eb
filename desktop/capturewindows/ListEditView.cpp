#include "desktop/capturewindows/ListEditView.h"

CListEditView::CListEditView(QWidget* parent)
    : CListEditCtrl(parent)
{
}

int CListEditView::HighlightRight(int columnsRight) const
{
    const int client = viewport()->width();
    return columnsRight < client ? client - 2 : columnsRight;
}
