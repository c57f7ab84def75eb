#pragma once
// What a user sees wrong in a window as it stands on its screen, for the tables of forms and
// dialogs that open each one at its default size on the small and the large test screen:
//
//   EXPECT_EQ(korvane::testing::ControlsOutOfView(dialog).join("\n").toStdString(), "");
//   EXPECT_EQ(korvane::testing::LabelsShowingAmpersand(dialog).join("\n").toStdString(), "");
//
// A control is out of view when any of it lies outside the window, outside a container
// that holds it, outside a window around it (an MDI client), or off the screen's work area; a
// one-line label is out of view too when its text is wider than the label. The
// insides of scrolling lists and of composite controls (a combo box's edit) are not controls of
// the form and are not looked at. A label shows an "&" when it has an access letter ("&x") but
// no buddy, so Qt draws the "&" itself. Each entry names the widget (class, object name, text).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace korvane::testing {

inline QString DescribeWidget(const QWidget& widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        text = group->title();
    return QStringLiteral("%1 '%2' \"%3\"")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(), text);
}

inline bool IsFormControl(const QWidget& widget)
{
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget)
        || qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QLabel*>(&widget)
        || qobject_cast<const QGroupBox*>(&widget) || qobject_cast<const QAbstractScrollArea*>(&widget)
        || qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget);
}

// Inside a scrolling list or a composite control: it belongs to that control, not to the form.
inline bool IsInsideAControl(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QComboBox*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QLineEdit*>(up))
            return true;
    return false;
}

inline QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The area of the screen where window shows: the window, every window around it, the work area.
inline QRect VisibleArea(const QWidget& window)
{
    QRect area = GlobalRect(window);
    // A child window (an MDI window) shows only inside the windows around it, up to its top level.
    for (const QWidget* up = window.isWindow() ? nullptr : window.parentWidget(); up; up = up->parentWidget()) {
        area &= GlobalRect(*up);
        if (up->isWindow())
            break;
    }
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        area &= screen->availableGeometry();
    return area;
}

inline QStringList ControlsOutOfView(const QWidget& window)
{
    QStringList problems;
    const QRect visible = VisibleArea(window);
    if (visible != GlobalRect(window))
        problems << QStringLiteral("the window itself: %1 shows only %2")
                        .arg(QStringLiteral("%1,%2 %3x%4").arg(GlobalRect(window).x()).arg(GlobalRect(window).y())
                                 .arg(window.width()).arg(window.height()),
                             QStringLiteral("%1,%2 %3x%4").arg(visible.x()).arg(visible.y())
                                 .arg(visible.width()).arg(visible.height()));
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow() || !IsFormControl(*widget)
            || IsInsideAControl(*widget, window) || widget->size().isEmpty())
            continue;
        QRect room = visible;
        for (const QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget())
            room &= GlobalRect(*up);
        if (!room.contains(GlobalRect(*widget)))
            problems << DescribeWidget(*widget);
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap()
                 && label->textFormat() != Qt::RichText && label->pixmap().isNull()
                 && label->sizeHint().width() > label->width())
            problems << DescribeWidget(*widget) + QStringLiteral(" (its text is cut)");
    }
    return problems;
}

// An "&" before a letter or digit; "&&" is a literal "&".
inline bool HasAccessLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&')
            ++i;
        else if (text[i + 1].isLetterOrNumber())
            return true;
    }
    return false;
}

inline QStringList LabelsShowingAmpersand(const QWidget& window)
{
    QStringList problems;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window) && !label->buddy() && label->textFormat() != Qt::RichText
            && HasAccessLetter(label->text()))
            problems << DescribeWidget(*label);
    return problems;
}

} // namespace korvane::testing
