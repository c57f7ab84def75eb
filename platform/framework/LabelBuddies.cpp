#include "platform/framework/LabelBuddies.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

bool TakesFocus(const QWidget* widget)
{
    return widget && !qobject_cast<const QLabel*>(widget) && (widget->focusPolicy() & Qt::TabFocus);
}

// The first control inside a layout item (a widget, or a layout holding several).
QWidget* FirstControlIn(QLayoutItem* item)
{
    if (!item)
        return nullptr;
    if (QWidget* widget = item->widget())
        return TakesFocus(widget) ? widget : nullptr;
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* found = FirstControlIn(layout->itemAt(i)))
                return found;
    return nullptr;
}

// Every widget of a layout and the layouts inside it, in their order.
void FlattenLayout(QLayout* layout, std::vector<QWidget*>& widgets)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            widgets.push_back(widget);
        else if (QLayout* inner = item->layout())
            FlattenLayout(inner, widgets);
    }
}

// The layout that holds widget directly, searched from layout down.
QLayout* LayoutHolding(QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (QLayout* found = LayoutHolding(item->layout(), widget))
            return found;
    }
    return nullptr;
}

}  // namespace

void CLabelBuddies::Install()
{
    static CLabelBuddies* s_pInstalled = nullptr;
    if (s_pInstalled || !qApp)
        return;
    s_pInstalled = new CLabelBuddies;
    s_pInstalled->setParent(qApp);
    qApp->installEventFilter(s_pInstalled);
}

bool CLabelBuddies::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        if (auto* label = qobject_cast<QLabel*>(watched))
            Resolve(*label);
    return false;
}

bool CLabelBuddies::HasAccessLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (text[i + 1].isLetterOrNumber())
            return true;
    }
    return false;
}

QString CLabelBuddies::WithoutAccessLetter(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size() && (text[i + 1] == u'&' || text[i + 1].isLetterOrNumber()))
            ++i;  // "&x" shows x, "&&" shows one "&"
        shown += text[i];
    }
    return shown;
}

QWidget* CLabelBuddies::FindBuddy(const QLabel& label)
{
    QWidget* parent = label.parentWidget();
    if (!parent)
        return nullptr;
    if (QLayout* layout = LayoutHolding(parent->layout(), &label)) {
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            int row = -1;
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getWidgetPosition(const_cast<QLabel*>(&label), &row, &role);
            if (row >= 0 && role == QFormLayout::LabelRole)
                return FirstControlIn(form->itemAt(row, QFormLayout::FieldRole));
            return nullptr;
        }
        std::vector<QWidget*> widgets;
        FlattenLayout(layout, widgets);
        const auto at = std::find(widgets.begin(), widgets.end(), &label);
        for (auto it = at; it != widgets.end(); ++it)
            if (TakesFocus(*it))
                return *it;
        return nullptr;
    }
    // Laid out by coordinates: the controls follow their labels in the order they were made.
    const QObjectList& siblings = parent->children();
    const qsizetype at = siblings.indexOf(const_cast<QLabel*>(&label));
    for (qsizetype i = at + 1; at >= 0 && i < siblings.size(); ++i) {
        auto* widget = qobject_cast<QWidget*>(siblings[i]);
        if (!widget || widget->isWindow() || (parent->layout() && parent->layout()->indexOf(widget) >= 0))
            continue;
        if (TakesFocus(widget))
            return widget;
    }
    return nullptr;
}

void CLabelBuddies::Resolve(QLabel& label)
{
    if (label.buddy() || label.textFormat() == Qt::RichText || !HasAccessLetter(label.text()))
        return;
    if (QWidget* buddy = FindBuddy(label))
        label.setBuddy(buddy);
    else
        label.setText(WithoutAccessLetter(label.text()));
}
