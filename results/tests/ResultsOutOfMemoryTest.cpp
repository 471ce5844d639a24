// A page switch of the results window that runs out of memory, failed at
// each allocation it makes in turn: the page in front stays in front (the
// boxes' stacking, the captions' weight), the out-of-memory message is shown,
// and the same switch then succeeds.
//
// This program replaces operator new (tests/support/FailingAllocation.h).

#include "results/OutputResults.h"
#include "results/ResultsWidgets.h"
#include "results/frmResults.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/WidgetTestMain.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::disarm;
using testsupport::failAt;

SimulationResults someResults() {
    SimulationResults r;
    for (int row = 1; row <= 29; ++row) {
        r.power(row, 1) = 0.1 * row;
        r.power(row, 2) = 0.5;
        r.power(row, 3) = 0.5;
    }
    return r;
}

// What shows which page is in front: the boxes from back to front and the
// bold caption.
struct PageState {
    std::vector<QObject*> stacking;
    bool firstBold = false;
    bool secondBold = false;
    bool operator==(const PageState&) const = default;
};

PageState pageState(const frmResults& form) {
    PageState s;
    for (QObject* child : form.children())
        s.stacking.push_back(child);
    s.firstBold = form.lbl1->font().bold();
    s.secondBold = form.lbl2->font().bold();
    return s;
}

TEST(ResultsOutOfMemory, APageSwitchThatFailsKeepsThePageInFront) {
    QWidget mainWindow;
    int failures = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LE(n, 5000) << "the switch never stops allocating";
        testsupport::MessageRecorder messages;
        QPointer<frmResults> form = LoadResults(someResults(), "20", "20", &mainWindow);
        ASSERT_TRUE(form);
        // The first page chosen once, so that its boxes lie as choosing it
        // lays them (the window opens with its own order of them).
        emit form->lbl1->clicked();
        const PageState before = pageState(*form);
        failAt(n);
        emit form->lbl2->clicked();
        const bool failed = disarm();
        if (!failed) {
            EXPECT_TRUE(form->lbl2->font().bold());
            EXPECT_TRUE(messages.shown.empty());
            delete form.data();
            break;
        }
        ++failures;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, u"Error 13: Not enough memory.");
        EXPECT_EQ(messages.shown[0].title, u"Marvisk");
        EXPECT_EQ(pageState(*form), before);
        emit form->lbl2->clicked();
        EXPECT_TRUE(form->lbl2->font().bold());
        EXPECT_FALSE(form->lbl1->font().bold());
        delete form.data();
    }
    EXPECT_GT(failures, 0);
}

} // namespace

MARVISK_WIDGET_TEST_MAIN()
