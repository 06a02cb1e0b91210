#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace tervona::label {

// The local clock, replaceable so that tests can make two saves happen in the
// same millisecond.
using Clock = std::function<QDateTime()>;
Clock systemClock();

// Told the free name a complete file is about to get, and the file's inode
// number (which the name keeps), before the file gets it; told again with
// the next name when another file took that one meanwhile. A record written
// here and confirmed once the file has its name leaves a process killed in
// between with a record whose file can be checked (holdsFile).
using BeforeNaming = std::function<void(const QString& target, std::uint64_t inode)>;

// Writes `bytes` to a new file and returns its path; an existing file is never
// touched. The path tried first is `path`; when a file is there, the name
// gets a time stamp before its 4-character extension ("a.png" becomes
// "a_hhnnsszzz.png"); when that is taken too, a counter follows the stamp
// ("a_hhnnsszzz_2.png", "_3", ...). A name longer than the file system
// allows is cut at the end of a character before the stamp and extension.
// The bytes go to a temporary file first (see TemporaryFile), which gets its
// name only when complete, so no name ever holds a partial file and a file
// that appears meanwhile is not overwritten either. A write that fails
// removes what it created. `beforeNaming` is told the final name just before
// the file gets it. Throws LabelError when no file can be created.
QString writeNewFile(const QString& path, std::span<const unsigned char> bytes,
                     const Clock& clock = systemClock(), const BeforeNaming& beforeNaming = {});

// Writes all bytes to an open file descriptor, resuming after interrupted
// and partial writes; returns 0 or the error number.
int writeFully(int fd, std::span<const unsigned char> bytes);

}  // namespace tervona::label
