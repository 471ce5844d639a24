#pragma once
// Saves in place over a file of a folder that takes no new file, on a small
// disk of its own that runs out of room before the first byte, half-way,
// just before the last bytes or not at all: the cases, the save as the user,
// and what a save must leave. Needs root (see SmallDisk.h); elsewhere the
// tests skip and say why.

#include "tests/support/FileSizeLimit.h"
#include "tests/support/LockedFolder.h"
#include "tests/support/SmallDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace testsupport {

// How much of a save's room the disk has left: none, half, all but the last
// bytes, or exactly enough.
enum class Room { None, Half, AllButTheLast, Exactly };

struct InPlaceCase {
    const char* name;
    DiskKind disk;
    Room room;
    // Only a save with all the room it needs succeeds.
    bool fits() const { return room == Room::Exactly; }
};

inline void PrintTo(const InPlaceCase& test, std::ostream* out) { *out << test.name; }

inline const InPlaceCase InPlaceCases[] = {
    {"ReservingNoRoom", DiskKind::Reserving, Room::None},
    {"ReservingHalfTheRoom", DiskKind::Reserving, Room::Half},
    {"ReservingAllButTheLastBytes", DiskKind::Reserving, Room::AllButTheLast},
    {"ReservingExactlyTheRoom", DiskKind::Reserving, Room::Exactly},
    {"NotReservingNoRoom", DiskKind::NotReserving, Room::None},
    {"NotReservingHalfTheRoom", DiskKind::NotReserving, Room::Half},
    {"NotReservingAllButTheLastBytes", DiskKind::NotReserving, Room::AllButTheLast},
    {"NotReservingExactlyTheRoom", DiskKind::NotReserving, Room::Exactly},
};

// The file and its folder after a save in place.
struct InPlaceOutcome {
    bool made = false;
    std::string whyNot;
    int code = -1; // what the save returned, as the user
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QStringList entries;
};

// Puts 'old' as the file 'name' (mode 0644, the user's) in a folder that the
// user may not add to, on a disk of the case's kind with the case's room for
// a new content of newSize bytes, and runs save(path of the file) as the
// user.
inline InPlaceOutcome saveInPlace(const InPlaceCase& test, const QString& name, const QByteArray& old, qint64 newSize,
                                  const std::function<int(const QString&)>& save) {
    InPlaceOutcome outcome;
    const auto pages = [](qint64 bytes) { return (bytes + SmallDisk::PageBytes - 1) / SmallDisk::PageBytes; };
    // The pages the new content needs beyond those the old file has.
    const qint64 needed = pages(newSize) - pages(old.size());
    if (needed < 3) {
        outcome.whyNot = "the new content is too small to fail half-way";
        return outcome;
    }
    SmallDisk disk(test.disk, (pages(newSize) + pages(old.size()) + 16) * SmallDisk::PageBytes);
    if (!disk.mounted()) {
        outcome.whyNot = disk.whyNot();
        return outcome;
    }
    LockedFolder folder(disk.path());
    if (!folder.isValid() || !folder.put(name, old)) {
        outcome.whyNot = "the old file cannot be made";
        return outcome;
    }
    const QString path = folder.filePath(name);
    LockedFolder::Run run;
    if (test.disk == DiskKind::Reserving) {
        const qint64 room[] = {0, needed / 2, needed - 1, needed};
        if (!disk.leaveRoom(room[int(test.room)] * SmallDisk::PageBytes)) {
            outcome.whyNot = "the disk cannot be filled";
            return outcome;
        }
        run = folder.runAsUser([&] { return save(path); });
    } else {
        // Writing stops at the limit: before the first byte, half-way, just
        // before the last byte, or not at all.
        const rlim_t limit[] = {0, rlim_t(newSize / 2), rlim_t(newSize - 1), rlim_t(newSize)};
        const FileSizeLimit sizeLimit(limit[int(test.room)]);
        if (!sizeLimit.active()) {
            outcome.whyNot = "no file size limit can be set";
            return outcome;
        }
        run = folder.runAsUser([&] { return save(path); });
    }
    if (!run.made) {
        outcome.whyNot = run.whyNot;
        return outcome;
    }
    outcome.made = true;
    outcome.code = run.code;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        outcome.bytes = file.readAll();
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        outcome.mode = status.st_mode & 07777;
        outcome.owner = status.st_uid;
        outcome.group = status.st_gid;
    }
    outcome.entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return outcome;
}

// A save that failed leaves the old file byte for byte, with its mode and
// owner, alone in its folder; one that fits leaves the new content.
inline void expectOutcome(const InPlaceOutcome& outcome, const InPlaceCase& test, const QString& name,
                          const QByteArray& old, const QByteArray& whole) {
    EXPECT_EQ(outcome.code, 0) << "the wrong message, or none";
    EXPECT_EQ(outcome.bytes, test.fits() ? whole : old);
    EXPECT_EQ(outcome.mode, mode_t(0644));
    EXPECT_EQ(outcome.owner, LockedFolder::NobodyUser);
    EXPECT_EQ(outcome.group, LockedFolder::NobodyGroup);
    EXPECT_EQ(outcome.entries, QStringList{name});
}

} // namespace testsupport
