// Labels with an access letter lead to their control in every way a form is laid out, show no
// "&", and move the focus there on Alt+letter.
#include "platform/framework/LabelBuddies.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(LabelBuddies, AccessLettersAndTheirShownText)
{
    struct Case { const char* text; bool letter; const char* shown; };
    const Case cases[] = {
        {"Tire Si&ze", true, "Tire Size"},
        {"Analog output &0", true, "Analog output 0"},
        {"Fish && Chips", false, "Fish & Chips"},
        {"Fuel & air", false, "Fuel & air"},
        {"Trailing &", false, "Trailing &"},
        {"RPM", false, "RPM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLabelBuddies::HasAccessLetter(c.text), c.letter) << c.text;
        EXPECT_EQ(CLabelBuddies::WithoutAccessLetter(c.text), c.shown) << c.text;
    }
}

class LabelBuddiesTest : public ::testing::Test {
protected:
    void SetUp() override { CLabelBuddies::Install(); }
    QWidget form;
};

TEST_F(LabelBuddiesTest, ALabelPlacedByCoordinatesLeadsToTheNextControlMadeAfterIt)
{
    auto* label = new QLabel("Tire Si&ze", &form);
    new QLabel("P", &form);
    auto* width = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    other->setFocus();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(label->buddy(), width);
    EXPECT_EQ(label->text(), "Tire Si&ze");  // Qt draws it as "Tire Size" with the z underlined
    QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), width);
}

TEST_F(LabelBuddiesTest, AFormRowsLabelLeadsToTheFirstControlOfItsRowEvenInsideALayout)
{
    auto* rows = new QFormLayout(&form);
    auto* plain = new QLineEdit;
    rows->addRow("&Idle smoothing factor", plain);
    auto* edit = new QLineEdit;
    auto* withUnit = new QHBoxLayout;
    withUnit->addWidget(edit);
    withUnit->addWidget(new QLabel("% fuel"));
    rows->addRow("&Add", withUnit);
    form.show();
    auto* first = qobject_cast<QLabel*>(rows->itemAt(0, QFormLayout::LabelRole)->widget());
    auto* second = qobject_cast<QLabel*>(rows->itemAt(1, QFormLayout::LabelRole)->widget());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->buddy(), plain);
    EXPECT_EQ(second->buddy(), edit);
}

TEST_F(LabelBuddiesTest, ALabelThatLeadsNowhereDropsItsAmpersand)
{
    auto* row = new QHBoxLayout(&form);
    auto* label = new QLabel("&Notes");
    row->addWidget(label);
    row->addWidget(new QLabel("nothing to edit"));
    form.show();
    EXPECT_EQ(label->buddy(), nullptr);
    EXPECT_EQ(label->text(), "Notes");
}

}  // namespace
