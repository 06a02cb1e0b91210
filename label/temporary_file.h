#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "label/free_name.h"

namespace tervona::label {

// A new file written under a temporary name in the folder where it belongs
// and given its final name only once complete, so that a run killed at any
// moment leaves no partial file under a label's name. The final name is the
// first free one by the free-name rule, shortened to fit the file system's
// name length; an existing file is never replaced. Temporary names are
// ".tervona-HOST-PID-N.part": hidden, and recognisable as a leftover once
// process PID of this host has ended.
class TemporaryFile {
public:
    // Creates the temporary file beside `finalPath` (folder + name with its
    // 4-character extension). Throws LabelError naming `finalPath`.
    explicit TemporaryFile(QString finalPath);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Removes the temporary file when it was not given its name.
    ~TemporaryFile();

    // Appends all bytes. Throws LabelError.
    void write(std::span<const unsigned char> bytes);
    // Closes the file, reporting what the system reports only then (a full
    // disk on some file systems). Throws LabelError.
    void close();
    // Gives the file its final name and returns the path; the temporary name
    // is gone afterwards. Throws LabelError when no name is free or the
    // system refuses, and whatever `beforeNaming` throws (the file then
    // keeps its temporary name and is removed).
    QString publish(const Clock& clock, const BeforeNaming& beforeNaming = {});
    // The open descriptor, which the caller then owns (a file that grows,
    // like a report, stays open under its final name).
    int releaseDescriptor();

private:
    bool giveName(const QString& target);

    QString finalPath_;
    QString temporaryPath_;
    int fd_ = -1;
    std::uint64_t inode_ = 0;
    bool published_ = false;
};

// Removes the temporary files in `folder` that processes of this host left
// when they were killed before giving them a name; those of running
// processes stay. Returns how many were removed.
int removeLeftoverTemporaries(const QString& folder);

// True when `path` names the file whose inode number is `inode` (the file a
// BeforeNaming was told of has its name).
bool holdsFile(const QString& path, std::uint64_t inode);

// `stem` + `tail` as one file name of at most `maxBytes` bytes in UTF-8:
// the stem is cut at the end of a character when the whole is too long,
// the tail (suffix and extension) always stays.
QString fittedName(const QString& stem, const QString& tail, int maxBytes);

}  // namespace tervona::label
