// Tests of the "Playlist Filter" dialog: the working texts and "<Anything>", the second
// criterion's enabling, Reset All, the Enter cycle, OK and Cancel.
#include "ui/main/CFilterDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the filter dialog through its child widgets and reads the outcome from Values() and
// result(). Child() finds a widget by object name, and Focus() delivers focus events straight to a
// widget, so the placeholder test needs no visible window. Only the Enter test shows the dialog,
// because it depends on real keyboard focus.
template <typename T> T* Child(QWidget& dlg, const char* name)
{
    T* w = dlg.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void Focus(QWidget* w, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    // sendEvent returns after the widget has handled the event, so the text can be checked on the
    // next line. The application's own focus widget does not change.
    QApplication::sendEvent(w, &event);
}

TEST(CFilterDlgTest, EmptyTextsShowAnythingUntilFocused)
{
    SFilterValues values;
    values.text2 = "rain";
    CFilterDlg dlg(values);
    auto* text1 = Child<QLineEdit>(dlg, "filterText1Edit");
    auto* text2 = Child<QLineEdit>(dlg, "filterText2Edit");
    EXPECT_EQ(text1->text(), QStringLiteral("<Anything>"));
    EXPECT_EQ(text2->text(), QStringLiteral("rain"));

    Focus(text1, QEvent::FocusIn);
    EXPECT_EQ(text1->text(), QString());
    text1->setText(QStringLiteral("Midi"));
    Focus(text1, QEvent::FocusOut);
    EXPECT_EQ(text1->text(), QStringLiteral("Midi"));

    Focus(text1, QEvent::FocusIn);
    // A field left empty takes the placeholder again, while "Midi" above survived the same loss of
    // focus.
    text1->clear();
    Focus(text1, QEvent::FocusOut);
    EXPECT_EQ(text1->text(), QStringLiteral("<Anything>"));
}

TEST(CFilterDlgTest, LogicOkDisablesSecondCriterionWithoutClearingIt)
{
    SFilterValues values;
    values.logic = 2;
    values.field2 = 3;
    values.text2 = "live";
    CFilterDlg dlg(values);
    auto* logic = Child<QComboBox>(dlg, "filterLogicCombo");
    auto* field2 = Child<QComboBox>(dlg, "filterField2Combo");
    EXPECT_TRUE(field2->isEnabled());
    logic->setCurrentIndex(0);
    EXPECT_FALSE(field2->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dlg, "filterText2Edit")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(dlg, "filterWhoseLabel")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(dlg, "filterContain2Label")->isEnabled());
    // OK also collects the disabled controls: field 3 and "live" come back although the logic is
    // now 0.
    Child<QPushButton>(dlg, "filterOkButton")->click();
    EXPECT_EQ(dlg.Values().logic, 0);
    EXPECT_EQ(dlg.Values().field2, 3);
    EXPECT_EQ(dlg.Values().text2, "live");
}

TEST(CFilterDlgTest, ResetAllAndCancel)
{
    SFilterValues values{1, "a", "b", 2, 3, 3};
    CFilterDlg dlg(values);
    Child<QPushButton>(dlg, "filterResetAllButton")->click();
    EXPECT_EQ(Child<QComboBox>(dlg, "filterField1Combo")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(dlg, "filterLogicCombo")->currentIndex(), 0);
    EXPECT_FALSE(Child<QCheckBox>(dlg, "filterNoLengthCheck")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dlg, "filterText1Edit")->text(), QStringLiteral("<Anything>"));
    // Cancel hands back the criteria as they came.
    Child<QPushButton>(dlg, "filterCancelButton")->click();
    EXPECT_EQ(dlg.Values().text1, "a");
    EXPECT_EQ(dlg.Values().logic, 3);

    CFilterDlg again(values);
    Child<QPushButton>(again, "filterResetAllButton")->click();
    Child<QPushButton>(again, "filterOkButton")->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // The field shows "<Anything>" after the reset, but the value handed back is the empty text,
    // so the placeholder never counts as a criterion here.
    EXPECT_EQ(again.Values().text1, "");
    EXPECT_EQ(again.Values().noLength, 0);
    EXPECT_EQ(again.Values().field1, 0);
}

TEST(CFilterDlgTest, EnterMovesThroughCriteriaInsteadOfClosing)
{
    SFilterValues values;
    // With logic 0 the second criterion is disabled, and disabled widgets take no focus, so the
    // cycle could not pass through them.
    values.logic = 1;
    CFilterDlg dlg(values);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    const char* cycle[] = {"filterField1Combo", "filterText1Edit", "filterLogicCombo",
                           "filterField2Combo", "filterText2Edit", "filterField1Combo"};
    QWidget* first = Child<QWidget>(dlg, cycle[0]);
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 1000));
    // The list ends with the control it starts from, so the last round, i = 5, checks the wrap
    // from the second text back to the first field. Each key goes to whatever holds the focus at
    // that moment.
    for (int i = 1; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(dlg, cycle[i])) << cycle[i];
        EXPECT_TRUE(dlg.isVisible());
    }
    // Anywhere else Enter closes the dialog as OK.
    Child<QCheckBox>(dlg, "filterNoLengthCheck")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

}  // namespace
