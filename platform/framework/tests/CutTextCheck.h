#pragma once
// The texts of a window that a user sees cut, measured with the fonts the window draws them in:
// labels, buttons, check boxes, group titles, the current entry of a combo box, the headings
// and cells of report lists, and the caption of an MDI child frame.
//
//   EXPECT_EQ(korvane::testing::TextsCut(dialog).join("\n").toStdString(), "");
//
// Each entry names the widget and the text. Only what is visible is looked at; a list's cell
// counts as cut when its text is wider than where the list draws it or its column runs past
// the list's visible width.
#include "platform/framework/ListCtrlEx.h"
#include "platform/framework/TitleBarFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace korvane::testing {

inline QString CutText(const QWidget& widget, const QString& text, int needed, int room)
{
    return QStringLiteral("%1 '%2': \"%3\" needs %4 pixels, has %5")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(), text)
        .arg(needed)
        .arg(room);
}

// The room a combo box gives the text of its current entry.
inline int ComboTextRoom(const QComboBox& combo)
{
    if (const QLineEdit* edit = combo.lineEdit()) {
        const QMargins margins = edit->textMargins();
        return edit->contentsRect().width() - margins.left() - margins.right() - 4; // the edit's own margins
    }
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    option.currentText = combo.currentText();
    option.iconSize = combo.iconSize();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    return field.width() - 2; // the label is drawn one pixel in from each side
}

inline void ListTextsCut(const CListCtrlEx& list, QStringList& cut)
{
    const QHeaderView* header = list.header();
    const int headingMargin = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics headingFont(header->font());
    const QFontMetrics cellFont(list.font());
    for (int c = 0; c < list.columnCount(); ++c) {
        const QString heading = list.headerItem()->text(c);
        const int shownEnd = header->sectionViewportPosition(c) + header->sectionSize(c);
        if (shownEnd > list.viewport()->width())
            cut << CutText(list, heading, shownEnd, list.viewport()->width()) + QStringLiteral(" (the column runs past the list)");
        if (headingFont.horizontalAdvance(heading) + headingMargin > header->sectionSize(c))
            cut << CutText(list, heading, headingFont.horizontalAdvance(heading) + headingMargin, header->sectionSize(c));
        for (int item = 0; item < list.GetItemCount(); ++item) {
            const QString text = list.GetItemText(item, c);
            const int room = list.GetCellTextRect(item, c).width();
            if (cellFont.horizontalAdvance(text) > room)
                cut << CutText(list, text, cellFont.horizontalAdvance(text), room);
        }
    }
}

// The caption of an MDI child frame, drawn as the title bar's style draws it: shortened once it
// comes within 14 pixels of the end of its room.
inline void CaptionCut(const QMdiSubWindow& frame, QStringList& cut)
{
    const QString caption = frame.windowTitle();
    const int needed = QFontMetrics(TitleBarFont()).horizontalAdvance(caption) + 14;
    const int room = TitleBarLabelWidth(frame, frame.width());
    if (needed > room)
        cut << CutText(frame, caption, needed, room) + QStringLiteral(" (the title bar)");
}

inline QStringList TextsCut(const QWidget& window)
{
    QStringList cut;
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(&window))
        CaptionCut(*frame, cut);
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow())
            continue;
        if (const auto* list = qobject_cast<const CListCtrlEx*>(widget)) {
            ListTextsCut(*list, cut);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
            if (needed > ComboTextRoom(*combo))
                cut << CutText(*combo, combo->currentText(), needed, ComboTextRoom(*combo));
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (!label->wordWrap() && label->pixmap().isNull() && label->sizeHint().width() > label->width())
                cut << CutText(*label, label->text(), label->sizeHint().width(), label->width());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
                cut << CutText(*button, button->text(), button->sizeHint().width(), button->width());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            if (group->minimumSizeHint().width() > group->width())
                cut << CutText(*group, group->title(), group->minimumSizeHint().width(), group->width());
        }
    }
    return cut;
}

} // namespace korvane::testing
