#pragma once
// The system calls through which a save reaches the disk, one virtual
// function each with the system's own arguments and results (-1 and errno on
// failure). A save makes them through System(); a test hands a save its own
// calls to see their order or to make one of them fail, as a full disk or a
// failing flush would, without a disk of its own.

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

class FileCalls {
public:
    virtual ~FileCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual int close(int file);
    virtual int fstat(int file, struct stat* status);
    virtual int fchown(int file, uid_t owner, gid_t group);
    virtual int fchmod(int file, mode_t mode);
    virtual ssize_t write(int file, const void* bytes, size_t count);
    virtual ssize_t pwrite(int file, const void* bytes, size_t count, off_t offset);
    virtual ssize_t pread(int file, void* bytes, size_t count, off_t offset);
    virtual int fallocate(int file, int mode, off_t offset, off_t length);
    virtual int ftruncate(int file, off_t length);
    virtual int fsync(int file);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);

    // The calls as the system makes them.
    static FileCalls& System();
};

} // namespace platform
