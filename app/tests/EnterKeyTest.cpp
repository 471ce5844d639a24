// Enter presses the focused button in every window, as on the platform the
// program was made for: in the dialogs (where another button than the
// default one may have the focus) and in the main window, which has no
// default button and whose text boxes leave Enter alone. Either Enter key
// does: the main keyboard's Return and the keypad's Enter.

#include "analysis/Settings.h"
#include "analysis/frmProgress.h"
#include "app/frmAbout.h"
#include "app/frmAdvanced.h"
#include "app/frmConfirmExit.h"
#include "app/frmMain.h"
#include "app/tests/AppTestSupport.h"
#include "grid/Grid.h"
#include "results/ResultsWidgets.h"
#include "results/frmResults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

namespace {

TEST(EnterKey, OnTheAboutBoxsCloseButtonClosesIt) {
    frmAbout about;
    QWidget* focused = nullptr;
    apptest::whenModalShown([&](QWidget*) {
        focused = about.focusWidget();
        QTest::keyClick(about.cmd1, Qt::Key_Return);
        if (about.isVisible()) {
            ADD_FAILURE() << "Enter left the About box open";
            about.close();
        }
    });
    about.exec();
    EXPECT_EQ(focused, about.cmd1);
    EXPECT_FALSE(about.isVisible());
}

TEST(EnterKey, OnTheOptionsCancelButtonCancels) {
    Settings::IterationCount = 4321;
    QPointer<frmAdvanced> dialog = new frmAdvanced();
    dialog->show();
    QApplication::setActiveWindow(dialog);
    dialog->txt1->setText(QStringLiteral("6000"));
    dialog->cmd2->setFocus();
    QTest::keyClick(dialog->cmd2, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "the dialog is discarded, as by a click on Cancel";
    EXPECT_EQ(Settings::IterationCount, 4321);
    delete dialog.data();
    Settings::IterationCount = 0;
}

TEST(EnterKey, OnTheExitQuestionsNoButtonAnswersNo) {
    frmConfirmExit question;
    question.show();
    QApplication::setActiveWindow(&question);
    question.cmd2->setFocus();
    QTest::keyClick(question.cmd2, Qt::Key_Return);
    EXPECT_FALSE(question.isVisible());
    EXPECT_EQ(question.ExitFlag(), QString());
}

class MainWindowEnter : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<frmMain>();
        form->Form_Load();
        QApplication::setActiveWindow(form.get());
        form->txtRows->setText(QStringLiteral("7"));
        form->txtCols->setText(QStringLiteral("9"));
    }
    void TearDown() override { form->hide(); }

    apptest::MessageRecorder messages;
    std::unique_ptr<frmMain> form;
};

TEST_F(MainWindowEnter, OnTheFocusedOkButtonAppliesTheSize) {
    form->cmdOK->setFocus();
    QTest::keyClick(form->cmdOK, Qt::Key_Return);
    EXPECT_EQ(form->grd1->Rows(), 7);
    EXPECT_EQ(form->grd1->Cols(), 10);
}

TEST_F(MainWindowEnter, InASizeBoxPressesNoButton) {
    for (QLineEdit* box : {form->txtRows, form->txtCols}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
        EXPECT_EQ(form->grd1->Rows(), 20);
        EXPECT_EQ(form->grd1->Cols(), 21);
    }
}

// The main keyboard's Return and the keypad's Enter, which arrives as a key
// of its own with the keypad's modifier.
struct EnterKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const EnterKeyCase EnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
};

void PrintTo(const EnterKeyCase& c, std::ostream* os) { *os << c.name; }

class EitherEnterKey : public ::testing::TestWithParam<EnterKeyCase> {
protected:
    void press(QWidget* widget) { QTest::keyClick(widget, GetParam().key, GetParam().modifiers); }
    // Shows the window, active, with the focus on the control.
    static void focus(QWidget* window, QWidget* control) {
        window->show();
        QApplication::setActiveWindow(window);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
    }
};

TEST_P(EitherEnterKey, PressesTheMainWindowsFocusedButton) {
    apptest::MessageRecorder messages;
    frmMain form;
    form.Form_Load();
    form.txtRows->setText(QStringLiteral("7"));
    focus(&form, form.cmdOK);
    press(form.cmdOK);
    EXPECT_EQ(form.grd1->Rows(), 7);
    form.hide();
}

TEST_P(EitherEnterKey, PressesTheDialogsFocusedButtons) {
    frmAbout about;
    focus(&about, about.cmd1);
    press(about.cmd1);
    EXPECT_FALSE(about.isVisible()) << "Close";

    frmConfirmExit question;
    focus(&question, question.cmd2);
    press(question.cmd2);
    EXPECT_FALSE(question.isVisible()) << "No";
    EXPECT_EQ(question.ExitFlag(), QString());
    focus(&question, question.cmd1);
    press(question.cmd1);
    EXPECT_EQ(question.ExitFlag(), QStringLiteral("Exit")) << "Yes";

    Settings::IterationCount = 4321;
    QPointer<frmAdvanced> options = new frmAdvanced();
    options->txt1->setText(QStringLiteral("6000"));
    focus(options, options->cmd2);
    press(options->cmd2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(options.isNull()) << "Cancel";
    EXPECT_EQ(Settings::IterationCount, 4321);
    delete options.data();
    Settings::IterationCount = 0;
}

// The results window's Close on the first page, focused; and Enter in the
// results text presses the window's default button, Close on the second.
TEST_P(EitherEnterKey, PressesTheResultsWindowsFocusedButtonOrItsDefault) {
    QWidget mainWindow;
    QPointer<frmResults> form = new frmResults(&mainWindow);
    focus(form, form->cmd2);
    press(form->cmd2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "Close";
    EXPECT_TRUE(mainWindow.isVisible());
    delete form.data();

    mainWindow.hide();
    form = new frmResults(&mainWindow);
    focus(form, form->txt1);
    press(form->txt1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the default button, Close";
    EXPECT_TRUE(mainWindow.isVisible());
    delete form.data();
}

// Enter presses the progress window's Cancel wherever the focus is.
TEST_P(EitherEnterKey, PressesTheProgressWindowsCancel) {
    frmProgress& progress = progressWindow();
    progress.show();
    QApplication::setActiveWindow(&progress);
    progress.CancelFlag.clear();
    press(&progress);
    EXPECT_EQ(progress.CancelFlag, QStringLiteral("Cancel"));
    progress.CancelFlag.clear();
    progress.cmd1->setEnabled(true);
    progress.hide();
}

INSTANTIATE_TEST_SUITE_P(Keys, EitherEnterKey, ::testing::ValuesIn(EnterKeys),
                         [](const ::testing::TestParamInfo<EnterKeyCase>& info) { return std::string(info.param.name); });

} // namespace

MARVISK_WIDGET_TEST_MAIN()
