#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace tervona::encode {

// A file that cannot be read whole or written; what() is a Chinese sentence
// naming the file and what is wrong with it (missing, a folder, a pipe or
// device, too large, more than the memory left, a full disk), with the
// system's own text after it where there is one. missing() tells a path with
// nothing at it from a file that is there but unreadable, for the files that
// may be absent.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message, bool missing = false)
        : std::runtime_error(message), missing_(missing) {}
    bool missing() const { return missing_; }

private:
    bool missing_;
};

// Whether a symbolic link at the path itself is read (the file it points to)
// or refused: the program's own files beside it are never links.
enum class Links { Follow, Refuse };

// Reads the whole of a regular file of at most `maxBytes` bytes into the
// buffer that `resize(n)` makes room for (and returns). Only regular files
// are opened, and without blocking: a pipe would wait for a writer forever,
// a device may never end. The size is checked before anything is read, so
// memory stays bounded whatever the file is; a file within the limit but
// beyond the memory left is refused too. Throws FileError.
void readRegularFileInto(const std::string& path, std::size_t maxBytes, Links links,
                         const std::function<char*(std::size_t)>& resize);

template <typename Bytes>
Bytes readRegularFile(const std::string& path, std::size_t maxBytes, Links links = Links::Follow) {
    Bytes bytes;
    readRegularFileInto(path, maxBytes, links, [&bytes](std::size_t size) {
        bytes.resize(static_cast<decltype(bytes.size())>(size));
        return bytes.data();
    });
    return bytes;
}

// A regular file opened to be read a piece at a time, at given offsets, so
// that memory need not hold it whole; opened with the same checks as
// readRegularFileInto (never a pipe or device, at most `maxBytes` long).
// Throws FileError.
class RegularFileReader {
public:
    RegularFileReader(const std::string& path, std::size_t maxBytes, Links links = Links::Follow);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // The size the file had when it was opened.
    std::size_t size() const { return size_; }
    // Reads up to `count` bytes from `offset` into `into`; fewer only at the
    // end of the file. Throws FileError when the system cannot read it.
    std::size_t readAt(std::size_t offset, char* into, std::size_t count) const;

private:
    std::string path_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

// Why the path names no regular file that can be opened for reading (the
// message readRegularFileInto would give), or empty when it does.
std::string regularFileProblem(const std::string& path);

// A size for people: "812 字节", "3.5 KB", "600.0 MB", "2.0 GB".
std::string readableSize(unsigned long long bytes);

}  // namespace tervona::encode
