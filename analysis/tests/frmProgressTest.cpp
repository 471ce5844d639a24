// The progress window, headless: its texts, caption and bar for a step, its
// layout, the Cancel button and Enter, the refused close box and repainting.

#include "analysis/UpdateProgress.h"
#include "analysis/frmProgress.h"
#include "platform/Colours.h"
#include "platform/Events.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QCloseEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

// Set by main from ProgressStep before the QApplication or any test exists, so StartsAtStepZero
// can check the value the program starts with; -1 stays only if main never ran that line.
int32_t progressStepAtStart = -1;

// The colour of the window, of both picture boxes' backgrounds and of the filled part of the bar.
const QColor DarkBlue(0, 0, 96);

// One step's expected caption, two lines and bar width, used both by the pure text tests and by
// the drawn-window tests; only step 1 has the P-Value lower line.
struct StepCase {
    int32_t step;
    const char* caption;
    const char* upperLine;
    const char* lowerLine;
    int barPixels; // of the bar's 331 (4965 twips): step x 331 / 30, to the nearest
};

// Percentages and widths by hand: 1 x 100 / 30 = 3.33, 2 -> 6.67, 29 -> 96.67;
// 1 x 331 / 30 = 11.03, 15 -> 165.5 (a half, to the even 166), 29 -> 319.97.
const StepCase Steps[] = {
    {0, "Marvisk Progress... 0%", "Simulation: 0 of 30", "Calculating Power Function...", 0},
    {1, "Marvisk Progress... 3%", "Simulation: 1 of 30", "Calculating P-Value...", 11},
    {2, "Marvisk Progress... 7%", "Simulation: 2 of 30", "Calculating Power Function...", 22},
    {3, "Marvisk Progress... 10%", "Simulation: 3 of 30", "Calculating Power Function...", 33},
    {15, "Marvisk Progress... 50%", "Simulation: 15 of 30", "Calculating Power Function...", 166},
    {29, "Marvisk Progress... 97%", "Simulation: 29 of 30", "Calculating Power Function...", 320},
    {30, "Marvisk Progress... 100%", "Simulation: 30 of 30", "Calculating Power Function...", 331},
};

// Names each parameter by its step, so a failure reads "step 15" rather than a byte dump.
void PrintTo(const StepCase& c, std::ostream* os) { *os << "step " << c.step; }

class ProgressTexts : public ::testing::TestWithParam<StepCase> {};

// Checks the text and width functions on their own, with no window, passing the bar's 331-pixel
// width.
TEST_P(ProgressTexts, CaptionLinesAndBar) {
    const StepCase& c = GetParam();
    EXPECT_EQ(progressCaption(c.step), QString::fromLatin1(c.caption));
    EXPECT_EQ(progressSimulationLine(c.step), QString::fromLatin1(c.upperLine));
    EXPECT_EQ(progressActivityLine(c.step), QString::fromLatin1(c.lowerLine));
    EXPECT_EQ(progressBarFill(c.step, 331), c.barPixels);
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgressTexts, ::testing::ValuesIn(Steps));

// The font the window's two picture boxes print in: the picture-box font at
// 9.75 point.
QFont expectedFont() { return platform::pictureBoxFont(9.75); }

// What a box of that size and those colours shows after printing the text
// alone from its top-left corner.
QImage printed(const platform::PictureBox& like, const QColor& fore, const QString& text) {
    // A fresh box of the same size, font and colours that prints only the text; comparing images
    // then fails if the window's box holds anything else, such as text left over from an earlier
    // step.
    platform::PictureBox reference;
    reference.resize(like.size());
    reference.setFont(expectedFont());
    reference.setForeColor(fore);
    reference.setBackColor(DarkBlue);
    reference.Print(text);
    return reference.image();
}

// Several passes, because handling one batch of events can post more, such as the paint that
// follows a show.
void settle() {
    for (int i = 0; i < 5; ++i)
        platform::processPendingEvents();
}

class ProgressWindow : public ::testing::Test {
protected:
    // The window is one shared object across tests, and the Cancel tests leave the flag set and
    // cmd1 disabled, so both are reset before each test.
    void SetUp() override {
        frmProgress& w = window();
        w.CancelFlag.clear();
        w.cmd1->setEnabled(true);
        w.show();
        settle();
    }
    void TearDown() override {
        window().hide();
        window().CancelFlag.clear();
        window().cmd1->setEnabled(true);
    }
    // The single progress window the program uses; tests borrow it and never delete it.
    static frmProgress& window() { return progressWindow(); }

    void expectStepShown(const StepCase& c) {
        frmProgress& w = window();
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w.pbx2->image(), printed(*w.pbx2, Qt::white, QString::fromLatin1(c.upperLine)));
        EXPECT_EQ(w.pbx1->image(), printed(*w.pbx1, platform::highlightTextColour(), QString::fromLatin1(c.lowerLine)));
        const QImage bar = w.pbxProgressBar->image();
        ASSERT_EQ(bar.size(), QSize(331, 23));
        // Samples the top, middle and bottom rows; at step 15, columns 0 to 165 must be dark blue
        // and 166 to 330 the menu colour. It stops at the first wrong pixel so one fault gives one
        // failure.
        for (int y : {0, 11, 22})
            for (int x = 0; x < bar.width(); ++x) {
                const QColor expected = x < c.barPixels ? DarkBlue : platform::menuColour();
                if (bar.pixelColor(x, y) != expected) {
                    ADD_FAILURE() << "bar pixel " << x << "," << y << " at step " << c.step;
                    return;
                }
            }
    }
};

TEST_F(ProgressWindow, StartsAtStepZero) { EXPECT_EQ(progressStepAtStart, 0); }

TEST_F(ProgressWindow, LayoutInPixels) {
    frmProgress& w = window();
    // Twips / 15; the bar's 350 twips are 23 whole pixels.
    EXPECT_EQ(w.size(), QSize(370, 130));
    EXPECT_EQ(w.pbx2->geometry(), QRect(15, 16, 337, 17));
    // Shape1 is a frame one pixel larger than the bar on every side: 16 + 1 = 17 and 333 - 2 =
    // 331.
    EXPECT_EQ(w.Shape1->geometry(), QRect(16, 39, 333, 25));
    EXPECT_EQ(w.pbxProgressBar->geometry(), QRect(17, 40, 331, 23));
    EXPECT_EQ(w.pbx1->geometry(), QRect(15, 72, 249, 17));
    EXPECT_EQ(w.cmd1->geometry(), QRect(264, 96, 81, 25));
    EXPECT_EQ(w.cmd1->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(w.cmd1->isDefault());
    EXPECT_EQ(w.palette().color(QPalette::Window), DarkBlue);
    EXPECT_EQ(w.pbx2->BackColor(), DarkBlue);
    EXPECT_EQ(w.pbx2->ForeColor(), QColor(Qt::white));
    EXPECT_EQ(w.pbx1->BackColor(), DarkBlue);
    EXPECT_EQ(w.pbx1->ForeColor(), platform::highlightTextColour());
    EXPECT_EQ(w.pbxProgressBar->BackColor(), platform::menuColour());
    EXPECT_EQ(w.pbx1->font().pointSizeF(), 9.75);
    EXPECT_EQ(w.pbx2->font().pointSizeF(), 9.75);
    EXPECT_EQ(w.Shape1->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Opens centred on the screen.
    const QRect screen = w.screen()->availableGeometry();
    // Allows up to 2 pixels in total for rounding when the free space is odd.
    EXPECT_LE((w.frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

class ProgressSteps : public ProgressWindow, public ::testing::WithParamInterface<StepCase> {};

// UpdateProgress must both store the step in ProgressStep and draw it at once.
TEST_P(ProgressSteps, UpdateProgressDrawsTheStep) {
    UpdateProgress(GetParam().step);
    EXPECT_EQ(ProgressStep, GetParam().step);
    expectStepShown(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgressSteps, ::testing::ValuesIn(Steps));

// The repaint has to take its step from ProgressStep rather than from anything the window keeps
// drawn, so the window is hidden, retitled and shown again with step 0 stored.
TEST_F(ProgressWindow, RepaintDrawsTheLastStep) {
    // Before the first step of the first Run the last step drawn is 0.
    ProgressStep = 0;
    window().hide();
    window().setWindowTitle(QStringLiteral("Marvisk Progress..."));
    window().show();
    settle();
    expectStepShown(Steps[0]);

    // Steps[4] is step 15; everything drawn is then wiped and the title spoiled, and only a
    // repaint from the stored step can bring it back.
    UpdateProgress(15);
    frmProgress& w = window();
    w.setWindowTitle(QStringLiteral("lost"));
    w.pbx1->Cls();
    w.pbx2->Cls();
    w.pbxProgressBar->Cls();
    w.update();
    settle();
    expectStepShown(Steps[4]);
}

// If drawing asked for another repaint, the second settle would redraw and overwrite the
// "untouched" title.
TEST_F(ProgressWindow, AnIdleWindowDoesNotRedrawItself) {
    // Drawing a step must not itself ask for another repaint.
    UpdateProgress(3);
    settle();
    window().setWindowTitle(QStringLiteral("untouched"));
    settle();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("untouched"));
}

// The click must set the flag and disable the button, so a later click does nothing.
TEST_F(ProgressWindow, CancelClickDisablesTheButtonAndSetsTheFlagOnce) {
    frmProgress& w = window();
    QTest::mouseClick(w.cmd1, Qt::LeftButton);
    EXPECT_EQ(w.CancelFlag, QStringLiteral("Cancel"));
    EXPECT_FALSE(w.cmd1->isEnabled());
    // A second click lands on a disabled button: nothing is set again.
    w.CancelFlag.clear();
    QTest::mouseClick(w.cmd1, Qt::LeftButton);
    EXPECT_EQ(w.CancelFlag, QString());
}

class ProgressEnter : public ProgressWindow, public ::testing::WithParamInterface<Qt::Key> {};

// The key goes first to the button, then to the window itself; cmd1 is re-enabled before each pass
// because the pass before disabled it.
TEST_P(ProgressEnter, PressesCancelWithTheFocusOnTheButtonOrNot) {
    frmProgress& w = window();
    for (QWidget* target : {static_cast<QWidget*>(w.cmd1), static_cast<QWidget*>(&w)}) {
        w.CancelFlag.clear();
        w.cmd1->setEnabled(true);
        QTest::keyClick(target, GetParam());
        EXPECT_EQ(w.CancelFlag, QStringLiteral("Cancel")) << target->metaObject()->className();
        EXPECT_FALSE(w.cmd1->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ProgressEnter, ::testing::Values(Qt::Key_Return, Qt::Key_Enter));

TEST_F(ProgressWindow, OtherKeysDoNotCancel) {
    QTest::keyClick(&window(), Qt::Key_Escape);
    QTest::keyClick(&window(), Qt::Key_A);
    EXPECT_EQ(window().CancelFlag, QString());
}

// A close request from the window system is refused, while close() from the program goes through.
TEST_F(ProgressWindow, CloseBoxIsRefusedWhileTheProgramMayClose) {
    frmProgress& w = window();
    ASSERT_TRUE(w.isVisible());
    // The window system's close request, as the close box sends it.
    QCloseEvent closeBox;
    // Without this flag the event would look like one the program sent, which is let through.
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    qApp->notify(&w, &closeBox); // keeps the event spontaneous, as QTest does
    settle();
    EXPECT_FALSE(closeBox.isAccepted());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.CancelFlag, QString());
    // The program closing its windows when it ends goes ahead.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

struct UnloadCase {
    int16_t unloadMode;
    int16_t cancel;
};

void PrintTo(const UnloadCase& c, std::ostream* os) { *os << "UnloadMode " << c.unloadMode; }

class ProgressUnload : public ::testing::TestWithParam<UnloadCase> {};

// Form_QueryUnload is called directly; only mode 0 must set cancel to 1.
TEST_P(ProgressUnload, OnlyTheUsersCloseIsRefused) {
    int16_t cancel = 0;
    progressWindow().Form_QueryUnload(cancel, GetParam().unloadMode);
    EXPECT_EQ(cancel, GetParam().cancel);
}

// 0: close box or system menu; 1: the program; 2: the session ending.
INSTANTIATE_TEST_SUITE_P(Modes, ProgressUnload,
                         ::testing::Values(UnloadCase{0, 1}, UnloadCase{1, 0}, UnloadCase{2, 0}));

} // namespace

// ProgressStep is read first, before QApplication or any test can change it.
int main(int argc, char** argv) {
    progressStepAtStart = ProgressStep;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
