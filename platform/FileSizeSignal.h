#pragma once
// What the process's file-size limit (ulimit -f) does to a save. A write past
// it sends the process SIGXFSZ, whose default action ends the program: the
// unsaved work would be lost and a file written in place left cut off. While
// a save writes, the signal is ignored, so that such a write fails with EFBIG
// instead and the save fails as on a full disk.

#include <QtGlobal>

#include <csignal>

namespace platform {

// For as long as it lives, SIGXFSZ is ignored; then it is handled as it was
// before. Made around each step of a save that writes, on the one thread
// that saves: the program's handling of the signal is its own at any other
// time, and a program it starts does not inherit the ignored signal.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool changed_ = false;
};

// True when a file of this many bytes is within the process's file-size
// limit (always, when there is none).
bool withinFileSizeLimit(qint64 bytes);

} // namespace platform
