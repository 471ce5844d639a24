#pragma once
// The Beta calls that must fail, whoever makes them (the export of the built
// library, or the call inside Quorlan with a distribution of the test's own):
// each returns null and leaves the caller's result area as it was.

#include "nullmodel/Quorlan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace testsupport {

struct FailingBetaCall {
    const char* name;
    bool withTypes; // false: the caller's array was never dimensioned (null)
    int32_t Iterations;
    double Strength;
};

// Beside the array never dimensioned, each with usable types: no data set
// asked for (0 / 0), a Strength whose weights overflow (Strength^j), and a
// Strength without a value.
inline constexpr FailingBetaCall FailingBetaCalls[] = {
    {"NeverDimensioned", false, 10, 1.0},
    {"NoIterations", true, 0, 1.0},
    {"WeightOverflow", true, 10, 1E300},
    {"NoValue", true, 10, std::numeric_limits<double>::quiet_NaN()},
};

// Makes every call of the table as beta(result, Strength, Types, Iterations),
// Types being the caller's usable array or null.
template <typename Beta>
void expectEveryCallFails(Beta beta, const char* const* usableTypes) {
    const RejectionRates untouched{0.125, 0.375};
    for (const FailingBetaCall& c : FailingBetaCalls) {
        RejectionRates rates = untouched;
        EXPECT_EQ(beta(&rates, c.Strength, c.withTypes ? usableTypes : nullptr, c.Iterations), nullptr) << c.name;
        EXPECT_EQ(std::memcmp(&rates, &untouched, sizeof rates), 0) << c.name;
    }
}

} // namespace testsupport
