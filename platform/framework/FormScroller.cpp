#include "platform/framework/FormScroller.h"

#include <QLayout>

CFormScroller::CFormScroller(QWidget* form)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The scroll area resizes its widget down to what its size policy lets it shrink to: a form
    // without a layout and without a least size of its own only grows.
    if (!form->layout() && !form->minimumSizeHint().isValid())
        form->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWidget(form);
    // Focus goes to the form's controls as it did without the scroller.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(form);
}

bool CFormScroller::IsForm(const QWidget& view)
{
    // A form holds controls of its own; a view that is one control (a list, a graph, a line edit)
    // is shown as it is.
    return qobject_cast<const QAbstractScrollArea*>(&view) == nullptr
           && !view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

QSize CFormScroller::sizeHint() const
{
    // QScrollArea caps its hint at a few dozen lines of text; a form asks for its whole size.
    const QWidget* form = widget();
    if (!form)
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return form->sizeHint().expandedTo(form->minimumSize()) + QSize(frame, frame);
}
