#pragma once
// A small disk of its own, mounted for one test and filled to the room the
// test asks for: a real file system that runs out of room. Mounting needs
// root; elsewhere the tests skip and say why.
//
// Two kinds: tmpfs reserves room for a file ahead of its writes, ramfs cannot
// (there the process's file size limit stands in for the full disk).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testsupport {

enum class DiskKind { Reserving, NotReserving };

class SmallDisk {
public:
    static constexpr qint64 PageBytes = 4096;

    SmallDisk(DiskKind kind, qint64 bytes) {
        if (::geteuid() != 0) {
            whyNot_ = "mounting a disk of its own needs root";
            return;
        }
        if (!mountPoint_.isValid()) {
            whyNot_ = "no folder to mount on";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        const bool tmpfs = kind == DiskKind::Reserving;
        if (::mount(tmpfs ? "tmpfs" : "ramfs", name().constData(), tmpfs ? "tmpfs" : "ramfs", 0,
                    tmpfs ? options.constData() : "mode=0755") != 0) {
            whyNot_ = std::string("the disk cannot be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(name().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    QString path() const { return mountPoint_.path(); }

    qint64 freeBytes() const {
        struct statvfs status {};
        if (::statvfs(name().constData(), &status) != 0)
            return -1;
        return qint64(status.f_bavail) * qint64(status.f_frsize);
    }

    // Fills the disk with a file of its own until 'room' bytes are free (a
    // multiple of PageBytes); false when that cannot be done.
    bool leaveRoom(qint64 room) const {
        const qint64 fill = freeBytes() - room;
        if (fill < 0)
            return false;
        if (fill > 0) {
            const QByteArray filler = QFile::encodeName(path() + QStringLiteral("/filler"));
            const int file = ::open(filler.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (file < 0)
                return false;
            struct stat status {};
            const bool filled = ::fstat(file, &status) == 0 && ::fallocate(file, 0, status.st_size, fill) == 0;
            ::close(file);
            if (!filled)
                return false;
        }
        return freeBytes() == room;
    }

private:
    QByteArray name() const { return QFile::encodeName(mountPoint_.path()); }

    QTemporaryDir mountPoint_;
    bool mounted_ = false;
    std::string whyNot_;
};

} // namespace testsupport
