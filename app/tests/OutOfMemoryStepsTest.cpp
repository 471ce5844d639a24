// Every step a user drives on the main window, failed at each allocation it
// makes in turn (the first, the second, ... until the step needs no more):
// after each failure the program goes on, the step's message is shown (its
// exact text and title), the matrix, the grid's selection, lock and size and
// the window's boxes are as before, and once the step is given all it needs
// it succeeds and leaves what a step that never failed leaves.
//
// This program replaces operator new (tests/support/FailingAllocation.h).

#include "app/frmMain.h"

#include "analysis/Settings.h"
#include "analysis/SparseArray.h"
#include "app/tests/AppTestSupport.h"
#include "grid/Grid.h"
#include "platform/FileDialog.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/FailingAllocation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::disarm;
using testsupport::failAt;

const QString MatrixMessage = QStringLiteral("Error 13: Not enough memory for a matrix of this size.");

// What a failed step must leave as it was. The cells are read without a
// commit (text by text over the grid and a margin around it); the order of
// the cells is compared after the step succeeds.
struct State {
    std::vector<QString> texts;
    int32_t rows = 0, cols = 0, textRow = 0, textCol = 0;
    int16_t headers = 0;
    int rowScroll = 0, colScroll = 0;
    QString editor, rowsText, colsText, caption, path;
    bool menuChecked = false;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os) {
    *os << "size " << s.rows << "x" << s.cols << ", cell " << s.textRow << "," << s.textCol << ", headers "
        << s.headers << ", scroll " << s.rowScroll << "," << s.colScroll << ", editor \"" << s.editor.toStdString()
        << "\", boxes \"" << s.rowsText.toStdString() << "\" \"" << s.colsText.toStdString() << "\", caption \""
        << s.caption.toStdString() << "\", path \"" << s.path.toStdString() << "\", menu " << s.menuChecked << ", "
        << s.texts.size() << " texts";
}

State stateOf(const frmMain& w) {
    State s;
    const Grid& g = *w.grd1;
    for (int32_t row = 0; row <= g.Rows() + 2; ++row)
        for (int32_t col = 0; col <= g.Cols() + 2; ++col)
            s.texts.push_back(g.GetText(row, col));
    s.rows = g.Rows();
    s.cols = g.Cols();
    s.textRow = g.TextRow();
    s.textCol = g.TextCol();
    s.headers = g.GetEdit();
    s.rowScroll = g.vsb1->value();
    s.colScroll = g.hsb1->value();
    s.editor = g.txt1->text();
    s.rowsText = w.txtRows->text();
    s.colsText = w.txtCols->text();
    s.caption = w.fra1->title();
    s.path = Settings::MatrixFilePath;
    s.menuChecked = w.mnuMatrixHeaders->isChecked();
    return s;
}

// The cells in their order, as a copy of the matrix lists them.
std::vector<std::pair<QString, QString>> cellsInOrder(frmMain& w) {
    std::vector<std::pair<QString, QString>> cells;
    w.grd1->GetMatrix().forEachCell([&cells](int32_t row, int32_t col, const QString& text) {
        cells.emplace_back(QString::number(row) + u',' + QString::number(col), text);
    });
    return cells;
}

// A key press as the grid's handler of its editor's events meets it. It is
// handed to the handler itself: the platform's delivery of the event
// allocates on its own, outside any handler of the program (the program's
// application object catches what fails there, see MarviskApplication).
void pressKey(Grid& grid, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    static_cast<QObject&>(grid).eventFilter(grid.txt1, &press);
}

struct StepCase {
    const char* name;
    std::function<void(frmMain&, const QString& folder)> prepare; // before the step, never failed
    std::function<void(frmMain&)> step;
    QString message; // shown after a failure
    QString title;
    const char* dialogFile; // what the file dialog answers, in the test's folder
    // The step repaints the whole grid several times: some ten thousand
    // allocations, each failed in turn.
    bool manyRepaints = false;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

void typeOne(frmMain& w, const QString&) { QTest::keyClicks(w.grd1->txt1, "1"); }

// A small matrix file: 3 species, 2 sites.
void writeSmallFile(const QString& folder) {
    QFile out(folder + QStringLiteral("/small.txt"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Species Guild S1 S2\r\nA --- 1 0\r\nB --- 0 1\r\nC g 1 1\r\n\r\n");
}

const StepCase stepCases[] = {
    {"TypingThenRight", typeOne, [](frmMain& w) { pressKey(*w.grd1, Qt::Key_Right); },
     MatrixMessage, "Marvisk", nullptr},
    {"TypingThenEnter", typeOne, [](frmMain& w) { pressKey(*w.grd1, Qt::Key_Return); },
     MatrixMessage, "Marvisk", nullptr},
    {"HeadersOpened", typeOne, [](frmMain& w) { w.optOpen_Click(); }, MatrixMessage,
     "Marvisk", nullptr},
    {"HeadersLockedFromTheMenu",
     [](frmMain& w, const QString& f) {
         w.optOpen_Click();
         typeOne(w, f);
     },
     [](frmMain& w) { w.mnuMatrixHeaders_Click(); }, MatrixMessage, "Marvisk", nullptr},
    {"ResizedFromTheSizeBoxes",
     [](frmMain& w, const QString&) {
         w.txtRows->setText(QStringLiteral("23"));
         w.txtCols->setText(QStringLiteral("18"));
     },
     [](frmMain& w) { w.cmdOK_Click(); }, MatrixMessage, "Marvisk", nullptr, true},
    {"ClearAll", typeOne, [](frmMain& w) { w.mnuMatrixClear_Click(); }, MatrixMessage,
     "Marvisk", nullptr, true},
    {"Open", [](frmMain&, const QString& f) { writeSmallFile(f); },
     [](frmMain& w) { w.mnuFileOpen_Click(); }, QStringLiteral("Error 06: Error opening file."), "Marvisk",
     "small.txt"},
    // The Save takes the matrix with the editor's text committed (a commit
    // that changes no text shown): the editor here holds its cell's text.
    {"Save", [](frmMain&, const QString& f) { QFile::remove(f + QStringLiteral("/saved.txt")); },
     [](frmMain& w) { w.mnuFileSave_Click(); }, QStringLiteral("Error 07: Error writing file."), "Marvisk", "saved"},
};

class OutOfMemoryStep : public ::testing::TestWithParam<StepCase> {
protected:
    void SetUp() override {
        Settings::MatrixFilePath.clear();
        // The answer is made before any allocation is failed.
        const char* file = GetParam().dialogFile;
        dialogAnswer_ = file ? dir_.filePath(QString::fromLatin1(file)) : QString();
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) { return dialogAnswer_; });
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override {
        platform::setFileDialogHandler({});
        Settings::MatrixFilePath.clear();
    }

    std::unique_ptr<frmMain> prepared() {
        auto w = std::make_unique<frmMain>();
        w->Form_Load();
        QDir::setCurrent(dir_.path());
        GetParam().prepare(*w, dir_.path());
        return w;
    }

    QTemporaryDir dir_;
    QString dialogAnswer_;
};

TEST_P(OutOfMemoryStep, FailsWithItsMessageChangingNothingThenSucceeds) {
    const StepCase& c = GetParam();
    if (testsupport::AddressSanitizerOn && c.manyRepaints)
        GTEST_SKIP() << "some ten thousand failures, each with a repaint of the whole grid, take longer than a "
                        "test may under AddressSanitizer; the release build runs this case";

    // What the step leaves when nothing fails.
    State after;
    std::vector<std::pair<QString, QString>> cellsAfter;
    std::vector<apptest::ShownMessage> messagesAfter;
    {
        apptest::MessageRecorder messages;
        auto w = prepared();
        c.step(*w);
        after = stateOf(*w);
        cellsAfter = cellsInOrder(*w);
        messagesAfter = messages.shown;
    }
    Settings::MatrixFilePath.clear();

    // One window meets every failure in turn: each must leave it as it was,
    // so the next one starts from the same state, and the step that finally
    // needs no more allocations than it is given must succeed on it.
    apptest::MessageRecorder messages;
    auto w = prepared();
    const State before = stateOf(*w);
    int failures = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LE(n, 50000) << "the step never stops allocating";
        messages.shown.clear();
        failAt(n);
        c.step(*w);
        if (!disarm()) {
            EXPECT_EQ(stateOf(*w), after);
            EXPECT_EQ(cellsInOrder(*w), cellsAfter);
            EXPECT_EQ(messages.shown.size(), messagesAfter.size());
            break;
        }
        ++failures;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].title, c.title);
        ASSERT_EQ(stateOf(*w), before);
    }
    EXPECT_GT(failures, 0) << "the step allocated nothing";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, OutOfMemoryStep, ::testing::ValuesIn(stepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SetText writes a cell all or nothing; it has no message of its own (its
// callers have).
TEST(OutOfMemorySetText, LeavesTheCellsAsTheyWere) {
    int failures = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LE(n, 100);
        frmMain w;
        w.Form_Load();
        const auto before = cellsInOrder(w);
        bool threw = false;
        failAt(n);
        try {
            w.grd1->SetText(QStringLiteral("1"), 30, 40);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        if (!disarm()) {
            EXPECT_EQ(w.grd1->GetText(30, 40), QStringLiteral("1"));
            break;
        }
        ++failures;
        EXPECT_TRUE(threw);
        EXPECT_EQ(cellsInOrder(w), before);
        EXPECT_EQ(w.grd1->GetText(30, 40), QStringLiteral("0"));
    }
    EXPECT_GT(failures, 0);
}

} // namespace

MARVISK_WIDGET_TEST_MAIN()
