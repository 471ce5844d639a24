#include "platform/FileSave.h"

#include "platform/FileSizeSignal.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>

namespace platform {

FileSave::FileSave(const QString& path, FileCalls& calls) : calls_(calls), path_(path) {}

FileSave::~FileSave() {
    closeTemporary();
    closeFolder();
    closeInPlace();
}

bool FileSave::fail(int error) {
    error_ = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

// A file that is there is saved over only where it may be written. A new
// file beside it that could not be made, or could not be made the same
// file as far as anyone looking at it can tell, leaves it to be written in
// place; so does a second name, which a new file would leave with the old
// text.
bool FileSave::Open() {
    if (path_.isEmpty()) {
        error_ = QStringLiteral("no file name");
        return false;
    }
    // Saving under the name of a link replaces the file it names, also one
    // that is not there yet; the link stays.
    QFileInfo file(path_);
    int depth = 128;
    while (--depth > 0 && file.isSymLink())
        file.setFile(file.symLinkTarget());
    target_ = QFile::encodeName(depth > 0 ? file.filePath() : path_);

    struct stat old {};
    const int why = openInPlace(old);
    if (why == ENOENT)
        return openTemporary(nullptr);
    if (why != 0)
        return fail(why);
    if (old.st_nlink > 1 || !openTemporary(&old)) {
        error_.clear();
        return true;
    }
    closeInPlace();
    return true;
}

// The temporary file gets a name of its own beside the file, and the
// permissions a new file gets (or the old file's). The folder is opened now,
// so that a folder that cannot be flushed is known before anything is
// written.
bool FileSave::openTemporary(const struct stat* old) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int file = -1;
    QByteArray name;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        name = target_ + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        file = calls_.open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0)
        return fail(errno);
    temporary_ = file;
    temporaryName_ = name;
    if (old && !takeOver(file, *old)) {
        closeTemporary();
        return false;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target_)).absolutePath());
    folder_ = calls_.open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder_ < 0) {
        fail(errno);
        closeTemporary();
        return false;
    }
    return true;
}

// The owner first: a change of owner clears the set-user and set-group bits
// that the permissions then give back.
bool FileSave::takeOver(int temporary, const struct stat& old) {
    if (calls_.fchown(temporary, old.st_uid, old.st_gid) != 0 || calls_.fchmod(temporary, old.st_mode & 07777) != 0)
        return fail(errno);
    return true;
}

void FileSave::closeTemporary() {
    if (temporary_ >= 0)
        calls_.close(temporary_);
    temporary_ = -1;
    if (!temporaryName_.isEmpty())
        calls_.unlink(temporaryName_.constData());
    temporaryName_.clear();
}

void FileSave::closeFolder() {
    if (folder_ >= 0)
        calls_.close(folder_);
    folder_ = -1;
}

bool FileSave::Write(QByteArrayView bytes) {
    if (InPlace()) {
        try {
            content_.append(bytes.data(), bytes.size());
        } catch (const std::bad_alloc&) {
            closeInPlace();
            return fail(ENOMEM);
        }
        return true;
    }
    if (temporary_ < 0) {
        error_ = QStringLiteral("not open for writing");
        return false;
    }
    const FileSizeSignalIgnored quiet;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t written = calls_.write(temporary_, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail(written == 0 ? ENOSPC : errno);
            closeTemporary();
            closeFolder();
            return false;
        }
        done += written;
    }
    return true;
}

bool FileSave::Commit() {
    if (InPlace()) {
        const bool done = commitInPlace();
        closeInPlace();
        return done;
    }
    const bool done = commitTemporary();
    closeTemporary();
    closeFolder();
    return done;
}

// The new file is on the disk before it takes the old one's name, and the
// name is on the disk before the save is reported done: a power cut at any
// moment leaves either the old file or the new one, whole.
bool FileSave::commitTemporary() {
    if (temporary_ < 0) {
        error_ = QStringLiteral("not open for writing");
        return false;
    }
    if (calls_.fsync(temporary_) != 0)
        return fail(errno);
    const int file = temporary_;
    temporary_ = -1;
    if (calls_.close(file) != 0 || calls_.rename(temporaryName_.constData(), target_.constData()) != 0)
        return fail(errno);
    temporaryName_.clear();
    // A file system that keeps no folders on a disk cannot flush one.
    if (calls_.fsync(folder_) != 0 && errno != EINVAL)
        return fail(errno);
    return true;
}

} // namespace platform
