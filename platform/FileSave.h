#pragma once
// Saving a file over the one at a path so that a save that fails, wherever
// it fails, leaves the old file byte for byte as it was; a save that is
// reported done is on the disk, and the file is still what it was: its owner
// and group, its permissions and every other name it has.
//
// The bytes go to a temporary file beside the old one, which takes the old
// one's owner, group and permissions, is flushed, and takes its place by a
// rename that is flushed with its folder. Where that would change what the
// file is (the temporary file cannot take the owner, or the file has a
// second name that a new file would split from it) or the folder takes no
// new file but the file itself may be written (a shared folder), the file is
// written in place instead, once the whole new content is known: room for
// all of it is first reserved on the disk without changing the file, the old
// bytes are kept, and they are put back when a write, the cut to the new
// length or the final flush fails. A write past the process's file-size
// limit fails as on a full disk (see FileSizeSignal.h).

#include "platform/FileCalls.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

class FileSave {
public:
    // calls: the system calls the save makes (a test's own, to watch them).
    explicit FileSave(const QString& path, FileCalls& calls = FileCalls::System());
    // Without Commit the save is given up: the old file stays, and the
    // temporary file goes.
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // Creates the temporary file, or opens the file itself to be written in
    // place; false when neither can be done (the file there may not be
    // written, a new file cannot be made in the folder).
    bool Open();
    // True when the file is written in place: the bytes are then gathered in
    // memory until Commit.
    bool InPlace() const { return inPlaceFile_ >= 0; }
    // False when the bytes cannot be written; the save is then given up.
    bool Write(QByteArrayView bytes);
    // Puts the new file in place and on the disk; false on failure, the old
    // file as it was (the new file is in place but its folder could not be
    // flushed only when that last flush fails).
    bool Commit();
    // Why the last step failed.
    QString ErrorString() const { return error_; }

private:
    // FileSave.cpp: the choice of the way, and the temporary file.
    bool openTemporary(const struct stat* old);
    bool takeOver(int temporary, const struct stat& old);
    bool commitTemporary();
    void closeTemporary();
    void closeFolder();
    bool fail(int error);

    // FileSaveInPlace.cpp: the file written in place.
    int openInPlace(struct stat& status);
    bool commitInPlace();
    bool keepOld(qint64 size, QByteArray& old);
    bool writeAllAt(const char* bytes, qint64 size);
    void putBack(const QByteArray& old);
    void closeInPlace();

    FileCalls& calls_;
    QString path_;
    QByteArray target_;    // the file's name, links followed
    QByteArray temporaryName_;
    int temporary_ = -1;
    int folder_ = -1;      // the folder of the temporary file, flushed after the rename
    int inPlaceFile_ = -1;
    bool readable_ = false; // the in-place file was opened for reading too
    QByteArray content_;    // in place: everything written so far
    QString error_;
};

} // namespace platform
