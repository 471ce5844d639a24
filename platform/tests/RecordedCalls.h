#pragma once
// The system calls of one save, made for real and written down by what they
// touch ("fsync folder", "rename", "pwrite file"), with any of them made to
// fail as a full disk or a failing flush would: FileSave's failure paths and
// the order of its calls, seen without root or a disk of its own.

#include "platform/FileCalls.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

class RecordedCalls : public platform::FileCalls {
public:
    // The calls that touch the file at target, the temporary file beside it
    // and their folder.
    explicit RecordedCalls(const QString& target)
        : file_(QFile::encodeName(target)), folder_(QFile::encodeName(QFileInfo(target).absolutePath())) {}

    std::vector<std::string> log;
    // The file as it read when the first byte was written into it in place.
    QByteArray fileAtFirstWrite;
    bool wroteInPlace = false;

    // The nth call of that kind (1 for the first) fails with error, doing
    // nothing; a kind is a call and what it touches, as in the log.
    void failAt(const std::string& kind, int nth, int error) { failures_[kind] = {nth, error}; }
    // Writes reach no further than this many bytes into any file: the write
    // that reaches the end is cut short, the next fails with ENOSPC.
    void leaveRoom(off_t bytes) { room_ = bytes; }

    int open(const char* path, int flags, mode_t mode) override {
        const std::string what = whatIs(path);
        if (failing("open " + what))
            return -1;
        const int file = FileCalls::open(path, flags, mode);
        if (file >= 0)
            names_[file] = what;
        return file;
    }
    // A close that fails still releases the file, as the system's does.
    int close(int file) override {
        const std::string kind = "close " + name(file);
        names_.erase(file);
        if (failing(kind)) {
            const int error = errno;
            FileCalls::close(file);
            errno = error;
            return -1;
        }
        return FileCalls::close(file);
    }
    int fchown(int file, uid_t owner, gid_t group) override {
        return failing("fchown " + name(file)) ? -1 : FileCalls::fchown(file, owner, group);
    }
    int fchmod(int file, mode_t mode) override {
        return failing("fchmod " + name(file)) ? -1 : FileCalls::fchmod(file, mode);
    }
    ssize_t write(int file, const void* bytes, size_t count) override {
        if (failing("write " + name(file)))
            return -1;
        const off_t at = ::lseek(file, 0, SEEK_CUR);
        const size_t allowed = fit(at, count);
        if (allowed == 0)
            return -1;
        return FileCalls::write(file, bytes, allowed);
    }
    ssize_t pwrite(int file, const void* bytes, size_t count, off_t offset) override {
        if (name(file) == "file" && !wroteInPlace) {
            wroteInPlace = true;
            QFile read(QFile::decodeName(file_));
            fileAtFirstWrite = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("<unreadable>");
        }
        if (failing("pwrite " + name(file)))
            return -1;
        const size_t allowed = fit(offset, count);
        if (allowed == 0)
            return -1;
        return FileCalls::pwrite(file, bytes, allowed, offset);
    }
    int fallocate(int file, int mode, off_t offset, off_t length) override {
        return failing("fallocate " + name(file)) ? -1 : FileCalls::fallocate(file, mode, offset, length);
    }
    int ftruncate(int file, off_t length) override {
        return failing("ftruncate " + name(file)) ? -1 : FileCalls::ftruncate(file, length);
    }
    int fsync(int file) override { return failing("fsync " + name(file)) ? -1 : FileCalls::fsync(file); }
    int rename(const char* from, const char* to) override {
        return failing("rename") ? -1 : FileCalls::rename(from, to);
    }
    int unlink(const char* path) override {
        return failing("unlink " + whatIs(path)) ? -1 : FileCalls::unlink(path);
    }

private:
    struct Failure {
        int nth = 0;
        int error = 0;
    };

    std::string whatIs(const char* path) const {
        const QByteArray name(path);
        return name == file_ ? "file" : name == folder_ ? "folder" : "temporary";
    }
    std::string name(int file) const {
        const auto found = names_.find(file);
        return found == names_.end() ? "unknown" : found->second;
    }
    // Logs the call; true (errno set) when it is to fail.
    bool failing(const std::string& kind) {
        log.push_back(kind);
        const auto found = failures_.find(kind);
        if (found == failures_.end() || --found->second.nth != 0)
            return false;
        errno = found->second.error;
        return true;
    }
    size_t fit(off_t at, size_t count) {
        if (room_ < 0 || off_t(at + count) <= room_)
            return count;
        if (at >= room_) {
            errno = ENOSPC;
            return 0;
        }
        return size_t(room_ - at);
    }

    QByteArray file_;
    QByteArray folder_;
    std::map<int, std::string> names_;
    std::map<std::string, Failure> failures_;
    off_t room_ = -1;
};
