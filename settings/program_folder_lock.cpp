/*
 * Takes an exclusive, non-blocking flock on the settings file and keeps that descriptor open as
 * long as the lock object lives, since the lock ends when the descriptor closes.
 */
#include "settings/program_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tervona::settings {

std::optional<ProgramFolderLock> ProgramFolderLock::acquire(
    const std::filesystem::path& settingsFile) {
    const int fd = ::open(settingsFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ProgramFolderLock(-1);
    // Owning the descriptor at once means any return that does not hand this object out closes it.
    ProgramFolderLock lock(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno == EWOULDBLOCK) return std::nullopt;
    return ProgramFolderLock(-1);  // a file system without such locks: nothing to hold
}

ProgramFolderLock::ProgramFolderLock(ProgramFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

ProgramFolderLock::~ProgramFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tervona::settings
