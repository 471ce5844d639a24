/*
 * Forwards each virtual call unchanged to the system function of the same name, so results and
 * errno are the system's own. System() hands out one shared instance; a test subclass overrides
 * only the calls it watches or fails and inherits the rest.
 */
#include "platform/FileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

// The mode is passed on every call; the system reads it only when the flags create a file.
int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FileCalls::close(int file) { return ::close(file); }
int FileCalls::fstat(int file, struct stat* status) { return ::fstat(file, status); }
int FileCalls::fchown(int file, uid_t owner, gid_t group) { return ::fchown(file, owner, group); }
int FileCalls::fchmod(int file, mode_t mode) { return ::fchmod(file, mode); }
ssize_t FileCalls::write(int file, const void* bytes, size_t count) { return ::write(file, bytes, count); }
ssize_t FileCalls::pwrite(int file, const void* bytes, size_t count, off_t offset) {
    return ::pwrite(file, bytes, count, offset);
}
ssize_t FileCalls::pread(int file, void* bytes, size_t count, off_t offset) {
    return ::pread(file, bytes, count, offset);
}
int FileCalls::fallocate(int file, int mode, off_t offset, off_t length) {
    return ::fallocate(file, mode, offset, length);
}
int FileCalls::ftruncate(int file, off_t length) { return ::ftruncate(file, length); }
int FileCalls::fsync(int file) { return ::fsync(file); }
int FileCalls::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileCalls::unlink(const char* path) { return ::unlink(path); }

FileCalls& FileCalls::System() {
    // A function-local static, initialised once, thread-safely, on the first call.
    static FileCalls calls;
    return calls;
}

} // namespace platform
