// The file written in place: the whole new content at once, with room for it
// reserved first and the old bytes kept to be put back.

#include "platform/FileSave.h"

#include "platform/FileSizeSignal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>

namespace platform {

// Only a file of bytes that is there already, opened without emptying it
// (and without waiting, should the name be a pipe's); 0, or why not.
int FileSave::openInPlace(struct stat& status) {
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int file = calls_.open(target_.constData(), O_RDWR | flags, 0);
    readable_ = file >= 0;
    if (file < 0 && errno == EACCES)
        file = calls_.open(target_.constData(), O_WRONLY | flags, 0);
    if (file < 0)
        return errno;
    const int why = calls_.fstat(file, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL;
    if (why != 0) {
        calls_.close(file);
        return why;
    }
    inPlaceFile_ = file;
    return 0;
}

void FileSave::closeInPlace() {
    if (inPlaceFile_ >= 0)
        calls_.close(inPlaceFile_);
    inPlaceFile_ = -1;
    content_.clear();
}

// All of bytes at offset 0, through short writes; false (errno set) when a
// write fails.
bool FileSave::writeAllAt(const char* bytes, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = calls_.pwrite(inPlaceFile_, bytes + done, size_t(size - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

// The first size bytes of the file; false (errno set) when they cannot be
// read or held.
bool FileSave::keepOld(qint64 size, QByteArray& old) {
    if (!readable_) {
        errno = EACCES;
        return false;
    }
    try {
        old.resize(size);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t read = calls_.pread(inPlaceFile_, old.data() + done, size_t(size - done), off_t(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            if (read == 0)
                errno = EIO; // the file became shorter while it was read
            return false;
        }
        done += read;
    }
    return true;
}

// The old bytes go back over the room they had, so putting them back needs
// no more of the disk than the old file did.
void FileSave::putBack(const QByteArray& old) {
    writeAllAt(old.constData(), old.size());
    calls_.ftruncate(inPlaceFile_, off_t(old.size()));
    calls_.fsync(inPlaceFile_);
}

// Nothing of the old file changes until room for the whole new content is
// had. Reserving it (beyond the file's end, so the file still reads as it
// did until the writes) gives the writes after it their room on the disk;
// the old bytes are kept all the same, since a write may fail for another
// reason, and they are required where the file system cannot reserve.
bool FileSave::commitInPlace() {
    const FileSizeSignalIgnored quiet;
    struct stat status {};
    if (calls_.fstat(inPlaceFile_, &status) != 0)
        return fail(errno);
    const qint64 oldSize = status.st_size;
    const qint64 newSize = content_.size();
    // Every byte the save may write lies within the file-size limit: the new
    // ones, and the old ones should they have to be put back.
    if (!withinFileSizeLimit(std::max(oldSize, newSize)))
        return fail(EFBIG);
    bool reserved = newSize == 0;
    while (!reserved) {
        if (calls_.fallocate(inPlaceFile_, FALLOC_FL_KEEP_SIZE, 0, off_t(newSize)) == 0)
            reserved = true;
        else if (errno != EINTR)
            break;
    }
    if (!reserved && errno != EOPNOTSUPP && errno != ENOSYS)
        return fail(errno); // no room: the file is untouched
    QByteArray old;
    const bool kept = keepOld(oldSize, old);
    if (!kept && !reserved) {
        if (errno == EACCES)
            error_ = QStringLiteral("the old file cannot be kept");
        else
            fail(errno);
        return false;
    }
    const bool written = writeAllAt(content_.constData(), newSize) &&
                         (newSize >= oldSize || calls_.ftruncate(inPlaceFile_, off_t(newSize)) == 0) &&
                         calls_.fsync(inPlaceFile_) == 0;
    if (written)
        return true;
    fail(errno);
    if (kept)
        putBack(old);
    return false;
}

} // namespace platform
