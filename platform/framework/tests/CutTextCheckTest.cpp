// The inspection that the window tests use finds each kind of cut text, and only cut texts.
#include "platform/framework/ListCtrlEx.h"
#include "platform/framework/tests/CutTextCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kLongText = "Ignition Short/Long Pulse Width";

int TextWidth(const QWidget& widget)
{
    return widget.fontMetrics().horizontalAdvance(QString::fromLatin1(kLongText));
}

// A window with one control made by `make`, given `spare` pixels beyond what its text needs
// (negative: too few).
using ControlMaker = std::function<void(QWidget& window, int spare)>;

TEST(CutTextCheck, FindsEachKindOfCutTextAndOnlyCutTexts)
{
    struct Case { const char* kind; ControlMaker make; };
    const Case cases[] = {
        {"label", [](QWidget& window, int spare) {
             auto* label = new QLabel(kLongText, &window);
             label->resize(label->sizeHint().width() + spare, label->sizeHint().height());
         }},
        {"check box", [](QWidget& window, int spare) {
             auto* box = new QCheckBox(kLongText, &window);
             box->resize(box->sizeHint().width() + spare, box->sizeHint().height());
         }},
        {"combo box", [](QWidget& window, int spare) {
             auto* combo = new QComboBox(&window);
             combo->addItem(kLongText);
             combo->resize(combo->sizeHint().width() + spare, combo->sizeHint().height());
         }},
        {"list cell", [](QWidget& window, int spare) {
             auto* list = new CListCtrlEx(&window);
             list->SetFullRowSel(true);
             list->InsertColumn(0, "Parameter", LVCFMT_LEFT, TextWidth(*list) + spare);
             list->InsertItem(0, kLongText);
             list->resize(1000, 200);
         }},
    };
    for (const Case& c : cases) {
        for (int spare : {40, -20}) {
            QWidget window;
            c.make(window, spare);
            window.resize(1200, 300);
            window.show();
            const QStringList cut = korvane::testing::TextsCut(window);
            EXPECT_EQ(cut.size(), spare < 0 ? 1 : 0) << c.kind << " with " << spare << ": " << cut.join("; ").toStdString();
        }
    }
}

TEST(CutTextCheck, FindsACaptionCutInItsTitleBar)
{
    QMdiArea area;
    area.resize(1000, 600);
    for (const bool wide : {true, false}) {
        auto* frame = area.addSubWindow(new QWidget);
        frame->setWindowTitle(kLongText);
        frame->resize(wide ? FrameWidthForTitle(*frame) : FrameWidthForTitle(*frame) - 40, 120);
        frame->show();
        EXPECT_EQ(korvane::testing::TextsCut(*frame).size(), wide ? 0 : 1) << wide;
        area.removeSubWindow(frame);
        delete frame;
    }
}

} // namespace
