#pragma once

#include <filesystem>
#include <optional>

namespace tervona::settings {

// Keeps a second copy of the program off the same program folder while this
// one runs: each copy saves its memo and settings at exit, and the one that
// exits last would silently replace the other's. The hold is an advisory lock
// on the settings file itself (SQLite's own locks are of another kind and are
// not affected), so it needs no extra file and ends with the process, also
// when the process is killed.
class ProgramFolderLock {
public:
    // Nothing when another process holds the folder. A settings file that
    // cannot be opened gives a lock that holds nothing: the settings load
    // tells the operator about that file.
    static std::optional<ProgramFolderLock> acquire(const std::filesystem::path& settingsFile);

    ProgramFolderLock(ProgramFolderLock&& other) noexcept;
    ProgramFolderLock& operator=(ProgramFolderLock&&) = delete;
    ~ProgramFolderLock();

private:
    explicit ProgramFolderLock(int fd) : fd_(fd) {}

    int fd_;
};

}  // namespace tervona::settings
