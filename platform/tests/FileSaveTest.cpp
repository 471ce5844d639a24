// Saving over a file: the order of the calls that put it on the disk, each
// way a save can fail (made to fail through RecordedCalls, without root), the
// file-size limit, and what the file stays: its owner, group, permissions
// and other names.

#include "platform/FileSave.h"
#include "platform/TextStream.h"
#include "platform/tests/RecordedCalls.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LockedFolder.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::FileSave;
using testsupport::bytesOf;

class FileSaveTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray name(const QString& file) const { return QFile::encodeName(path(file)); }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    struct stat status(const QString& file) const {
        struct stat result {};
        ::stat(name(file).constData(), &result);
        return result;
    }
    // A second name for file.txt: a save must now write the file in place.
    void giveASecondName() const { ASSERT_EQ(::link(name("file.txt").constData(), name("other.txt").constData()), 0); }

    // Opens, writes and commits; false at the first step that fails, with
    // its reason in error.
    bool save(const QByteArray& bytes, platform::FileCalls& calls = platform::FileCalls::System()) {
        FileSave file(path("file.txt"), calls);
        const bool saved = file.Open() && file.Write(bytes) && file.Commit();
        error = file.ErrorString();
        return saved;
    }

    QTemporaryDir dir;
    QString error;
};

// Of a temporary file: its bytes, its flush, its name, its folder's flush.
std::vector<std::string> onTheWayToTheDisk(const std::vector<std::string>& log) {
    const std::vector<std::string> steps{"write temporary", "fsync temporary", "close temporary", "rename",
                                         "fsync folder", "fsync file", "pwrite file"};
    std::vector<std::string> seen;
    std::copy_if(log.begin(), log.end(), std::back_inserter(seen),
                 [&](const std::string& call) { return std::count(steps.begin(), steps.end(), call) != 0; });
    return seen;
}

// The new file is on the disk before it takes the old one's name, and that
// name is on the disk before the save is reported done: new or replacing.
TEST_F(FileSaveTest, TheFolderIsFlushedAfterTheRename) {
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "over an old file" : "a new file");
        if (old)
            testsupport::put(path("file.txt"), "old\r\n");
        RecordedCalls calls(path("file.txt"));
        ASSERT_TRUE(save("new\r\n", calls)) << error.toStdString();
        EXPECT_EQ(onTheWayToTheDisk(calls.log), (std::vector<std::string>{"write temporary", "fsync temporary",
                                                                          "close temporary", "rename",
                                                                          "fsync folder"}));
        EXPECT_EQ(bytesOf(path("file.txt")), QByteArray("new\r\n"));
        EXPECT_EQ(entries(), QStringList{"file.txt"});
    }
}

// Written in place, the file itself is flushed before the save is done.
TEST_F(FileSaveTest, AFileWrittenInPlaceIsFlushed) {
    testsupport::put(path("file.txt"), "old\r\n");
    giveASecondName();
    RecordedCalls calls(path("file.txt"));
    ASSERT_TRUE(save("new\r\n", calls)) << error.toStdString();
    EXPECT_EQ(onTheWayToTheDisk(calls.log), (std::vector<std::string>{"pwrite file", "fsync file"}));
    EXPECT_EQ(bytesOf(path("other.txt")), QByteArray("new\r\n"));
}

// ---- through a temporary file ----------------------------------------------------

enum class Outcome {
    Kept,        // false, the old file as it was
    Replaced,    // true, a new file in its place
    InPlace,     // true, the same file with the new bytes
    NotFlushed,  // false, although the new file is in place
};

struct TemporaryCase {
    const char* name;
    const char* failing; // the call that fails, or nullptr
    int error;
    off_t room; // how far the writes reach (-1: as far as they go)
    Outcome outcome;
};

void PrintTo(const TemporaryCase& c, std::ostream* out) { *out << c.name; }

class ThroughATemporaryFile : public FileSaveTest, public ::testing::WithParamInterface<TemporaryCase> {};

// Any step that fails before the rename leaves the old file and nothing
// beside it. A temporary file that cannot be made the old file's owner,
// permissions or folder gives way to a save in place.
TEST_P(ThroughATemporaryFile, FailsCleanlyOrKeepsTheFile) {
    const TemporaryCase& c = GetParam();
    const QByteArray old("old text\r\n");
    const QByteArray bytes = QByteArray(3 * 4096 + 100, 'n');
    testsupport::put(path("file.txt"), old);
    const ino_t before = status("file.txt").st_ino;
    RecordedCalls calls(path("file.txt"));
    if (c.failing)
        calls.failAt(c.failing, 1, c.error);
    calls.leaveRoom(c.room);

    const bool saved = save(bytes, calls);
    const bool reported = c.outcome == Outcome::Replaced || c.outcome == Outcome::InPlace;
    EXPECT_EQ(saved, reported) << error.toStdString();
    if (!reported && c.error) {
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(c.error)));
    }
    EXPECT_EQ(bytesOf(path("file.txt")), c.outcome == Outcome::Kept ? old : bytes);
    EXPECT_EQ(status("file.txt").st_ino == before, c.outcome == Outcome::Kept || c.outcome == Outcome::InPlace);
    EXPECT_EQ(entries(), QStringList{"file.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    FileSave, ThroughATemporaryFile,
    ::testing::Values(TemporaryCase{"Saved", nullptr, 0, -1, Outcome::Replaced},
                      TemporaryCase{"AWriteFails", "write temporary", EIO, -1, Outcome::Kept},
                      TemporaryCase{"TheDiskFillsHalfWay", nullptr, ENOSPC, 2 * 4096, Outcome::Kept},
                      TemporaryCase{"ItsFlushFails", "fsync temporary", EIO, -1, Outcome::Kept},
                      TemporaryCase{"ItsCloseFails", "close temporary", EIO, -1, Outcome::Kept},
                      TemporaryCase{"TheRenameFails", "rename", EXDEV, -1, Outcome::Kept},
                      TemporaryCase{"NoTemporaryFile", "open temporary", EACCES, -1, Outcome::InPlace},
                      TemporaryCase{"TheOwnerCannotBeTaken", "fchown temporary", EPERM, -1, Outcome::InPlace},
                      TemporaryCase{"ThePermissionsCannotBeTaken", "fchmod temporary", EPERM, -1, Outcome::InPlace},
                      TemporaryCase{"TheFolderCannotBeOpened", "open folder", EACCES, -1, Outcome::InPlace},
                      TemporaryCase{"TheFolderCannotBeFlushed", "fsync folder", EIO, -1, Outcome::NotFlushed},
                      // A file system that keeps no folders on a disk has none to flush.
                      TemporaryCase{"AFolderWithNothingToFlush", "fsync folder", EINVAL, -1, Outcome::Replaced}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- in place ------------------------------------------------------------------

struct InPlaceCase {
    const char* name;
    bool reserving; // the file system reserves room ahead of the writes
    const char* failing;
    int error;
    off_t room;
    qint64 oldSize;
    qint64 newSize;
    bool saved;
};

void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }

class InPlace : public FileSaveTest, public ::testing::WithParamInterface<InPlaceCase> {};

// A file with a second name is written in place. Whatever step fails, both
// names read the old bytes afterwards; until the first byte is written, the
// file reads as it did, at its old size, while its room is reserved.
TEST_P(InPlace, AFailedSaveKeepsTheOldBytes) {
    const InPlaceCase& c = GetParam();
    if (c.reserving) {
        const int probe = ::open(name("probe").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const bool reserves = probe >= 0 && ::fallocate(probe, FALLOC_FL_KEEP_SIZE, 0, 4096) == 0;
        ::close(probe);
        ::unlink(name("probe").constData());
        if (!reserves)
            GTEST_SKIP() << "the temporary folder's file system reserves no room";
    }
    QByteArray old(c.oldSize, 'o');
    old.front() = '<';
    old.back() = '>';
    const QByteArray bytes(c.newSize, 'n');
    testsupport::put(path("file.txt"), old);
    giveASecondName();
    const ino_t before = status("file.txt").st_ino;
    RecordedCalls calls(path("file.txt"));
    if (!c.reserving)
        calls.failAt("fallocate file", 1, EOPNOTSUPP);
    if (c.failing)
        calls.failAt(c.failing, 1, c.error);
    calls.leaveRoom(c.room);

    EXPECT_EQ(save(bytes, calls), c.saved) << error.toStdString();
    if (!c.saved) {
        EXPECT_FALSE(error.isEmpty());
    }
    if (calls.wroteInPlace) {
        EXPECT_EQ(calls.fileAtFirstWrite, old);
    }
    EXPECT_EQ(bytesOf(path("file.txt")), c.saved ? bytes : old);
    EXPECT_EQ(bytesOf(path("other.txt")), c.saved ? bytes : old);
    EXPECT_EQ(status("file.txt").st_ino, before);
    EXPECT_EQ(status("file.txt").st_nlink, nlink_t(2));
    EXPECT_EQ(entries(), (QStringList{"file.txt", "other.txt"}));
}

constexpr qint64 Small = 3000;
constexpr qint64 Large = 5 * 4096 + 100;

INSTANTIATE_TEST_SUITE_P(
    FileSave, InPlace,
    ::testing::Values(
        InPlaceCase{"ReservingSaved", true, nullptr, 0, -1, Small, Large, true},
        InPlaceCase{"ReservingShorterSaved", true, nullptr, 0, -1, Large, Small, true},
        InPlaceCase{"ReservingNoRoom", true, "fallocate file", ENOSPC, -1, Small, Large, false},
        InPlaceCase{"ReservingFirstWriteFails", true, "pwrite file", EIO, -1, Small, Large, false},
        InPlaceCase{"ReservingWritesFailHalfWay", true, nullptr, 0, 2 * 4096, Small, Large, false},
        InPlaceCase{"ReservingTheCutFails", true, "ftruncate file", EIO, -1, Large, Small, false},
        InPlaceCase{"ReservingTheFlushFails", true, "fsync file", EIO, -1, Small, Large, false},
        // The old bytes cannot be read: with its room reserved the save goes on.
        InPlaceCase{"ReservingUnreadableSaved", true, "open file", EACCES, -1, Small, Large, true},
        InPlaceCase{"NotReservingSaved", false, nullptr, 0, -1, Small, Large, true},
        InPlaceCase{"NotReservingFirstWriteFails", false, "pwrite file", EIO, -1, Small, Large, false},
        InPlaceCase{"NotReservingDiskFillsHalfWay", false, nullptr, 0, 2 * 4096, Small, Large, false},
        InPlaceCase{"NotReservingDiskFillsAtTheLastByte", false, nullptr, 0, Large - 1, Small, Large, false},
        InPlaceCase{"NotReservingTheCutFails", false, "ftruncate file", EIO, -1, Large, Small, false},
        InPlaceCase{"NotReservingTheFlushFails", false, "fsync file", EIO, -1, Small, Large, false},
        // Nor can they be put back: the file is not touched.
        InPlaceCase{"NotReservingUnreadable", false, "open file", EACCES, -1, Small, Large, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the file-size limit ----------------------------------------------------------

struct LimitCase {
    const char* name;
    bool inPlace;
    qint64 oldSize;
    qint64 newSize;
    rlim_t limit;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class PastTheFileSizeLimit : public FileSaveTest, public ::testing::WithParamInterface<LimitCase> {};

// A write past the limit fails the save instead of ending the process (the
// signal has its default action here), and the signal is handled as before
// once the save is over. In place, the limit is checked before the file is
// touched: for the new bytes, and for the old ones that a failure would put
// back.
TEST_P(PastTheFileSizeLimit, FailsAndKeepsTheOldFile) {
    const LimitCase& c = GetParam();
    const QByteArray old(c.oldSize, 'o');
    testsupport::put(path("file.txt"), old);
    if (c.inPlace)
        giveASecondName();
    RecordedCalls calls(path("file.txt"));
    bool saved = true;
    {
        const testsupport::FileSizeLimit limit(c.limit);
        ASSERT_TRUE(limit.active());
        saved = save(QByteArray(c.newSize, 'n'), calls);
        struct sigaction now {};
        ::sigaction(SIGXFSZ, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "pwrite file"), 0);
    EXPECT_EQ(bytesOf(path("file.txt")), old);
    EXPECT_EQ(entries(), (c.inPlace ? QStringList{"file.txt", "other.txt"} : QStringList{"file.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    FileSave, PastTheFileSizeLimit,
    ::testing::Values(LimitCase{"ThroughATemporaryFile", false, 10, 20000, 10000},
                      LimitCase{"InPlaceTheNewBytes", true, 10, 20000, 10000},
                      LimitCase{"InPlaceTheOldBytes", true, 20000, 10, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what the file is ---------------------------------------------------------------

// The saved file keeps its permissions, and (where the saver may give it
// away, as root) its owner and group.
TEST_F(FileSaveTest, KeepsTheOwnerGroupAndPermissions) {
    testsupport::put(path("file.txt"), "old\r\n");
    ASSERT_EQ(::chmod(name("file.txt").constData(), 0604), 0);
    ASSERT_TRUE(save("new\r\n")) << error.toStdString();
    EXPECT_EQ(status("file.txt").st_mode & 07777, mode_t(0604));

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    using testsupport::LockedFolder;
    ASSERT_EQ(::chown(name("file.txt").constData(), LockedFolder::NobodyUser, LockedFolder::NobodyGroup), 0);
    ASSERT_EQ(::chmod(name("file.txt").constData(), 0640), 0);
    ASSERT_TRUE(save("newer\r\n")) << error.toStdString();
    const struct stat after = status("file.txt");
    EXPECT_EQ(bytesOf(path("file.txt")), QByteArray("newer\r\n"));
    EXPECT_EQ(after.st_uid, LockedFolder::NobodyUser);
    EXPECT_EQ(after.st_gid, LockedFolder::NobodyGroup);
    EXPECT_EQ(after.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(entries(), QStringList{"file.txt"});
}

// A new file gets the permissions any new file gets.
TEST_F(FileSaveTest, ANewFileGetsThePermissionsOfANewFile) {
    const mode_t mask = ::umask(0027);
    const bool saved = save("new\r\n");
    ::umask(mask);
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(status("file.txt").st_mode & 07777, mode_t(0640));
}

// A text saved under one name of a file is read under its other name too.
TEST_F(FileSaveTest, TheOtherNameOfAFileReadsTheSavedText) {
    testsupport::put(path("file.txt"), "old\r\n");
    giveASecondName();
    platform::TextWriter writer(path("other.txt"));
    writer.WriteLine(QStringLiteral("Species Guild S1"));
    writer.Close();
    EXPECT_EQ(bytesOf(path("file.txt")), QByteArray("Species Guild S1\r\n"));
    EXPECT_EQ(status("file.txt").st_ino, status("other.txt").st_ino);
    EXPECT_EQ(entries(), (QStringList{"file.txt", "other.txt"}));
}

} // namespace
