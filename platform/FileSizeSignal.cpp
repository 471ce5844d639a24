/*
 * Ignores SIGXFSZ while a guard object lives, restoring the earlier action afterwards, and checks
 * a byte count against the soft file-size limit.
 */
#include "platform/FileSizeSignal.h"

#include <sys/resource.h>

namespace platform {

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    // The earlier action is put back only when this call succeeded, since previous_ is filled only
    // then.
    changed_ = ::sigaction(SIGXFSZ, &ignored, &previous_) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    if (changed_)
        ::sigaction(SIGXFSZ, &previous_, nullptr);
}

bool withinFileSizeLimit(qint64 bytes) {
    struct rlimit limit {};
    // A limit that cannot be read counts as none.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return bytes >= 0 && rlim_t(bytes) <= limit.rlim_cur;
}

} // namespace platform
