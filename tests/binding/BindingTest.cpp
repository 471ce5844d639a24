// A library bound by bare file name is searched in the binding program's own
// folder (its $ORIGIN run path). While it is missing every call fails and keeps
// nothing; once it is put there the next call binds it.

#include "platform/LibraryBinding.h"
#include "tests/support/LibraryBeside.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The probe, put where this program expects it: beside itself.
const testsupport::LibraryBeside ProbeFile(BINDING_PROBE_PATH, BINDING_PROBE_NAME);

platform::LateBoundLibrary Probe(BINDING_PROBE_NAME);
platform::LateBoundFunction<int32_t(int32_t)> ProbeAnswer(Probe, "ProbeAnswer");
platform::LateBoundFunction<int32_t(int32_t)> ProbeMissing(Probe, "NoSuchExport");

class LibraryBinding : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ProbeFile.setUp()); }
    void TearDown() override { ProbeFile.remove(); }
};

TEST_F(LibraryBinding, FailsWhileMissingThenBindsOnceInPlace) {
    // Missing: every call fails, and a failure is not kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(ProbeAnswer.address(), nullptr);
        EXPECT_EQ(Probe.handle(), nullptr);
    }

    ProbeFile.putInPlace();

    const auto answer = ProbeAnswer.address();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(20), 41);
    EXPECT_NE(Probe.handle(), nullptr);

    // An export the library lacks fails on every call without unbinding the rest.
    EXPECT_EQ(ProbeMissing.address(), nullptr);
    EXPECT_EQ(ProbeMissing.address(), nullptr);

    // Bound for the life of the process: the file may go, the function stays.
    ProbeFile.remove();
    EXPECT_EQ(ProbeAnswer.address(), answer);
    EXPECT_EQ(ProbeAnswer.address()(-3), -5);
}

} // namespace
