// Where every window opens, on whatever screen the test runs on: CTest runs
// this program on a common desktop screen, and again where the largest
// windows no longer fit: on a small screen, at scale 1.25 on a 1366 x 768
// screen (1093 x 614 in the windows' own pixels), at scale 2 on a 1920 x 1080
// screen (960 x 540) and on a screen just too short for the results window;
// and on two screens. Every window lies wholly on the screen, centred where
// that keeps it there. A window too large for the screen becomes as large as
// the screen allows, its controls on a page that scrolls, and every button
// and box can still be reached; a window that fits keeps its controls on
// itself at its size as built.

#include "app/frmAbout.h"
#include "app/frmAdvanced.h"
#include "app/frmConfirmExit.h"
#include "app/frmMain.h"
#include "app/tests/AppTestSupport.h"
#include "analysis/frmProgress.h"
#include "platform/ScrollingPage.h"
#include "results/ResultsWidgets.h"
#include "results/frmResults.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

namespace {

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string describe(const QWidget& window, const QRect& a = available()) {
    const QRect f = window.frameGeometry();
    return window.windowTitle().toStdString() + " at " + std::to_string(f.x()) + "," + std::to_string(f.y()) +
           " size " + std::to_string(f.width()) + "x" + std::to_string(f.height()) + " on " +
           std::to_string(a.width()) + "x" + std::to_string(a.height());
}

// The whole frame on the available area of the screen.
void expectOnScreen(const QWidget& window, const QRect& area = available()) {
    const QRect frame = window.frameGeometry();
    EXPECT_GE(frame.left(), area.left()) << describe(window, area);
    EXPECT_LE(frame.right(), area.right()) << describe(window, area);
    EXPECT_GE(frame.top(), area.top()) << describe(window, area);
    EXPECT_LE(frame.bottom(), area.bottom()) << describe(window, area);
}

// Centred on the area where the window fits the screen there.
void expectCentredWhereItFits(const QWidget& window, const QRect& over) {
    QRect centred = window.frameGeometry();
    centred.moveCenter(over.center());
    if (available().contains(centred))
        apptest::expectCentredOn(window.frameGeometry().center(), over);
}

// host holds the window's controls and was built at the size given. Where
// the window at that size fits the screen, host keeps it and its controls;
// where it does not, they lie on a page of that size that scrolls inside a
// host as large as the screen allows in each direction that is short.
void expectBuiltSizeOrScrolling(const QWidget& host, QSize built) {
    const QWidget& window = *host.window();
    const QSize around = window.frameGeometry().size() - host.size();
    const QSize area = available().size();
    const bool wide = built.width() + around.width() > area.width();
    const bool tall = built.height() + around.height() > area.height();
    const QScrollArea* scrolling = platform::ScrollingPage::scrollAreaOf(&host);
    if (!wide && !tall) {
        EXPECT_EQ(scrolling, nullptr) << describe(window);
        EXPECT_EQ(host.size(), built) << describe(window);
        return;
    }
    ASSERT_NE(scrolling, nullptr) << describe(window);
    ASSERT_NE(scrolling->widget(), nullptr);
    EXPECT_EQ(scrolling->widget()->size(), built) << describe(window);
    EXPECT_EQ(scrolling->geometry(), host.rect()) << describe(window);
    if (wide) {
        EXPECT_EQ(window.frameGeometry().width(), area.width()) << describe(window);
    }
    if (tall) {
        EXPECT_EQ(window.frameGeometry().height(), area.height()) << describe(window);
    }
}

// Every button and text box that Tab reaches, once it has the focus, lies
// wholly on the screen and wholly in view in its window (scrolled into view
// where the window scrolls): the keyboard reaches it, and so can the mouse.
void expectEveryControlReachable(QWidget& window) {
    QApplication::setActiveWindow(&window);
    QList<QWidget*> controls;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        controls.push_back(button);
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        controls.push_back(box);
    int reached = 0;
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(&window) || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const std::string what = describe(window) + ": " + control->metaObject()->className() + " " +
                                 (button ? button->text().toStdString() : std::string());
        EXPECT_TRUE(control->hasFocus()) << what;
        const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(available().contains(global)) << what;
        const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << what;
        for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
            if (area->viewport()->isAncestorOf(control)) {
                EXPECT_TRUE(QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size())
                                .contains(global))
                    << what;
            }
        }
        ++reached;
    }
    EXPECT_GT(reached, 0) << describe(window);
}

class WindowPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
        main = std::make_unique<frmMain>();
        main->Form_Load();
        QApplication::processEvents();
    }
    void TearDown() override { main->hide(); }

    std::unique_ptr<frmMain> main;
};

TEST_F(WindowPlacement, MainWindowOnTheScreen) {
    expectOnScreen(*main);
    expectCentredWhereItFits(*main, available());
    expectBuiltSizeOrScrolling(*main->centralWidget(), QSize(868, 471));
    expectEveryControlReachable(*main);
}

TEST_F(WindowPlacement, ResultsWindowOnTheScreen) {
    auto* results = new frmResults(main.get()); // deletes itself when closed
    results->show();
    QApplication::processEvents();
    expectOnScreen(*results);
    expectCentredWhereItFits(*results, available());
    expectBuiltSizeOrScrolling(*results, QSize(969, 648));
    {
        SCOPED_TRACE("Numerical Results page");
        expectEveryControlReachable(*results);
    }
    {
        SCOPED_TRACE("Power Functions page");
        QTest::mouseClick(results->lbl2, Qt::LeftButton);
        expectEveryControlReachable(*results);
    }
    results->close();
}

TEST_F(WindowPlacement, ProgressWindowAndExitQuestionOnTheScreen) {
    frmProgress& progress = progressWindow();
    progress.show();
    frmConfirmExit question;
    question.show();
    QApplication::processEvents();
    for (const QWidget* window : std::initializer_list<const QWidget*>{&progress, &question}) {
        expectOnScreen(*window);
        expectCentredWhereItFits(*window, available());
    }
    expectBuiltSizeOrScrolling(progress, QSize(370, 130));
    expectBuiltSizeOrScrolling(question, QSize(185, 90));
    expectEveryControlReachable(progress);
    expectEveryControlReachable(question);
    progress.hide();
    question.hide();
}

// The two dialogs centre over the main window; over a main window moved to a
// corner of the screen (or partly beyond one) they stay on the screen.
struct OwnerPlace {
    const char* what;
    std::function<QPoint(const QRect& area, const QSize& frame)> place;
};

const OwnerPlace ownerPlaces[] = {
    {"where it opened", nullptr},
    {"top left", [](const QRect& area, const QSize&) { return area.topLeft(); }},
    {"bottom right", [](const QRect& area, const QSize& frame) {
         return area.bottomRight() - QPoint(frame.width(), frame.height()) + QPoint(1, 1);
     }},
    {"half beyond the right edge", [](const QRect& area, const QSize& frame) {
         return QPoint(area.right() - frame.width() / 2, area.top());
     }},
    {"above the top edge", [](const QRect& area, const QSize&) { return area.topLeft() - QPoint(0, 300); }},
};

TEST_F(WindowPlacement, DialogsOverTheMainWindowOnTheScreen) {
    for (const OwnerPlace& place : ownerPlaces) {
        SCOPED_TRACE(place.what);
        if (place.place) {
            main->move(place.place(available(), main->frameGeometry().size()));
            QApplication::processEvents();
        }
        frmAbout about;
        about.centreOver(main.get());
        about.show();
        frmAdvanced options(main.get());
        options.show();
        QApplication::processEvents();
        for (const QWidget* dialog : std::initializer_list<const QWidget*>{&about, &options}) {
            expectOnScreen(*dialog);
            expectCentredWhereItFits(*dialog, main->frameGeometry());
        }
        expectBuiltSizeOrScrolling(about, QSize(370, 185));
        expectBuiltSizeOrScrolling(options, QSize(258, 156));
        expectEveryControlReachable(about);
        expectEveryControlReachable(options);
        about.hide();
        options.hide();
    }
}

// A dialog opens on the screen of the window that owns it: the options and
// the About box centred over it, the exit question centred on that screen.
TEST_F(WindowPlacement, DialogsOnTheScreenOfTheirOwner) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "one screen only; the run on two screens places the owner on the second";
    QScreen* second = screens.at(1);
    const QRect area = second->availableGeometry();
    QRect frame = main->frameGeometry();
    frame.moveCenter(area.center());
    main->move(frame.topLeft());
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::screenAt(main->frameGeometry().center()), second);

    frmAbout about;
    about.centreOver(main.get());
    about.show();
    frmAdvanced options(main.get());
    options.show();
    frmConfirmExit question(main.get());
    question.show();
    QApplication::processEvents();
    for (const QWidget* dialog : std::initializer_list<const QWidget*>{&about, &options, &question}) {
        expectOnScreen(*dialog, area);
        EXPECT_EQ(dialog->screen(), second) << describe(*dialog, area);
    }
    apptest::expectCentredOn(about.frameGeometry().center(), main->frameGeometry());
    apptest::expectCentredOn(options.frameGeometry().center(), main->frameGeometry());
    apptest::expectCentredOn(question.frameGeometry().center(), area);
    about.hide();
    options.hide();
    question.hide();
}

} // namespace

MARVISK_WIDGET_TEST_MAIN()
