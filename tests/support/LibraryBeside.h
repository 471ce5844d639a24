#pragma once
// A shared library that a test puts beside its own program half way through:
// a binding by bare file name looks in the program's folder, so the test can
// show a call failing while the library is missing there and working once it
// is in place. Each such test program lives in a folder of its own, so no
// other test ever sees the copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// The folder of the running test program.
inline std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

class LibraryBeside {
public:
    // built: where the library is built; name: its file name beside the
    // program, the built file's own name unless given.
    explicit LibraryBeside(std::filesystem::path built, const std::string& name = {})
        : built_(std::move(built)), beside_(programFolder() / (name.empty() ? built_.filename().string() : name)) {}

    // For a fixture's SetUp: the library is built, somewhere other than beside
    // the program, and no copy is left there from an earlier run that was killed.
    void setUp() const {
        ASSERT_TRUE(std::filesystem::exists(built_)) << built_;
        ASSERT_NE(built_.parent_path(), beside_.parent_path()) << "the library must start out elsewhere";
        remove();
    }
    // For a fixture's TearDown, and for a test that takes the library away.
    void remove() const { std::filesystem::remove(beside_); }

    // Puts the library in place: always a new file, never one rewritten under
    // a process that maps it.
    void putInPlace() const {
        remove();
        std::filesystem::copy_file(built_, beside_);
    }

    const std::filesystem::path& built() const { return built_; }
    const std::filesystem::path& beside() const { return beside_; }

private:
    std::filesystem::path built_;
    std::filesystem::path beside_;
};

} // namespace testsupport
