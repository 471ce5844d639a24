// A write to the sparse string matrix that runs out of memory changes
// nothing: not the cell, not its place in the order, not either count store.
// Every allocation of the write is made to fail in turn, first, second and so
// on until the write needs no more; after each failure the whole state is
// compared with the state before, and the same write, tried again, must leave
// what a write that never failed leaves.

#include "analysis/SparseArray.h"
#include "tests/support/FailingAllocation.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::disarm;
using testsupport::failAt;

// Everything a caller can read of a matrix, in its orders.
struct State {
    std::vector<std::pair<QString, QString>> cells; // key and text, in cell order
    std::vector<std::pair<int32_t, int32_t>> rows;
    std::vector<std::pair<int32_t, int32_t>> cols;
    bool operator==(const State&) const = default;
};

State stateOf(const SparseArray& m) {
    State s;
    for (const QString& key : m.sKeys()) {
        const auto parts = m.RowColumn(key);
        s.cells.emplace_back(key, m.sValue(parts[1], parts[2]));
    }
    for (const auto& [row, count] : m.RowCount())
        s.rows.emplace_back(row, count);
    for (const auto& [col, count] : m.ColCount())
        s.cols.emplace_back(col, count);
    return s;
}

void PrintTo(const State& s, std::ostream* os) {
    *os << "cells";
    for (const auto& [key, text] : s.cells)
        *os << " " << key.toStdString() << "=" << text.toStdString();
    *os << "; rows";
    for (const auto& [row, count] : s.rows)
        *os << " " << row << ":" << count;
    *os << "; cols";
    for (const auto& [col, count] : s.cols)
        *os << " " << col << ":" << count;
}

struct Write {
    int32_t row;
    int32_t col;
    const char* text;
};

// Fails the write at every one of its allocations in turn; returns how many
// failures it met.
int failEveryAllocation(const std::vector<Write>& before, const Write& write) {
    SparseArray expected;
    for (const Write& w : before)
        expected.sValue(w.row, w.col, QString::fromLatin1(w.text));
    const QString text = QString::fromLatin1(write.text);
    expected.sValue(write.row, write.col, text);
    const State after = stateOf(expected);

    int failures = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        EXPECT_LE(n, 64) << "the write never stops allocating";
        if (n > 64)
            return failures;
        SparseArray m;
        for (const Write& w : before)
            m.sValue(w.row, w.col, QString::fromLatin1(w.text));
        const State unchanged = stateOf(m);
        bool threw = false;
        failAt(n);
        try {
            m.sValue(write.row, write.col, text);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool failed = disarm();
        EXPECT_EQ(threw, failed);
        if (!failed) {
            EXPECT_EQ(stateOf(m), after);
            return failures;
        }
        ++failures;
        EXPECT_EQ(stateOf(m), unchanged);
        m.sValue(write.row, write.col, text);
        EXPECT_EQ(stateOf(m), after);
    }
}

struct WriteCase {
    const char* name;
    std::vector<Write> before;
    Write write;
    bool allocates;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class SparseArrayOutOfMemory : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SparseArrayOutOfMemory, AWriteThatFailsChangesNothing) {
    const WriteCase& c = GetParam();
    const int failures = failEveryAllocation(c.before, c.write);
    if (c.allocates) {
        EXPECT_GT(failures, 0) << "the write allocated nothing";
    } else {
        EXPECT_EQ(failures, 0) << "the write allocated";
    }
}

// Rows 1 to 3 and columns 1 to 3 filled, then cell (1, 1) removed: row 1 and
// column 1 keep their count entries, the other cells stand in row order.
const std::vector<Write> filled = {{1, 1, "1"}, {1, 2, "1"}, {1, 3, "1"}, {2, 1, "1"}, {2, 2, "1"},
                                   {2, 3, "1"}, {3, 1, "1"}, {3, 2, "1"}, {3, 3, "1"}, {1, 1, "0"}};

INSTANTIATE_TEST_SUITE_P(
    SparseArray, SparseArrayOutOfMemory,
    ::testing::Values(WriteCase{"FirstCell", {}, {0, 0, "Species"}, true},
                      WriteCase{"NewRowAndNewColumn", filled, {7, 8, "1"}, true},
                      WriteCase{"NewRowPresentColumn", filled, {7, 2, "1"}, true},
                      WriteCase{"PresentRowNewColumn", filled, {2, 8, "1"}, true},
                      WriteCase{"PresentRowAndColumn", filled, {1, 1, "x"}, false},
                      WriteCase{"RowAndColumnCountedZero", {{4, 4, "1"}, {4, 4, "0"}, {5, 5, "1"}}, {4, 4, "1"}, true},
                      WriteCase{"RewriteMovesTheKey", filled, {2, 2, "x"}, false},
                      WriteCase{"RemoveAllocatesNothing", filled, {2, 2, "0"}, false},
                      WriteCase{"RemoveTheLastCellOfARow", {{1, 1, "1"}, {2, 1, "1"}}, {2, 1, "0"}, false},
                      WriteCase{"ZeroOnAnAbsentCell", filled, {6, 6, "0"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Random matrices met by random writes of every kind, each write failed at
// every allocation it makes.
TEST(SparseArrayOutOfMemoryRuns, RandomWritesFailWithoutATrace) {
    const char* texts[] = {"0", "1", "1", "x"};
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int32_t> number(-1, 9);
        std::uniform_int_distribution<int> text(0, 3);
        std::vector<Write> writes;
        for (int step = 0; step < 60; ++step) {
            const Write write{number(random), number(random), texts[text(random)]};
            failEveryAllocation(writes, write);
            writes.push_back(write);
        }
    }
}

} // namespace
