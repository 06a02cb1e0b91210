/*
 * Reads regular files whole or piece by piece, and refuses pipes, devices, folders, links where
 * asked, and files over a size limit, with Chinese messages. openRegularFile checks a path twice,
 * once by name before opening it and once through the opened descriptor, and hands back a
 * Descriptor that owns the open file. readRegularFileInto then reads through that descriptor into
 * a buffer it gets from the caller, while RegularFileReader keeps the raw descriptor and reads at
 * offsets. regularFileProblem runs the same checks without opening anything.
 */
#include "encode/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace tervona::encode {
namespace {

std::string quoted(const std::string& path) { return "“" + path + "”"; }

// ENOTDIR counts as missing: a part of the path that is a file, not a folder, means nothing exists
// at the full path.
bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

std::string errnoProblem(const std::string& path, int error) {
    switch (error) {
        case ENOENT: case ENOTDIR: return "找不到文件" + quoted(path) + "，请检查路径。";
        case EACCES: case EPERM: return "没有读取文件" + quoted(path) + "的权限。";
        case ELOOP: return "文件" + quoted(path) + "是符号链接，不予读取。";
        case EISDIR: return quoted(path) + "是文件夹，不是文件。";
        default: return "无法读取文件" + quoted(path) + "。" + std::strerror(error);
    }
}

FileError errnoError(const std::string& path, int error) {
    return FileError(errnoProblem(path, error), isMissing(error));
}

// What is wrong with a file of this kind and size, or empty.
std::string kindProblem(const std::string& path, const struct stat& status, std::size_t maxBytes) {
    // Only lstat can report a link here, so this branch is reached only when links are refused.
    if (S_ISLNK(status.st_mode)) return errnoProblem(path, ELOOP);
    if (S_ISDIR(status.st_mode)) return errnoProblem(path, EISDIR);
    if (!S_ISREG(status.st_mode)) return quoted(path) + "不是普通文件（而是管道、设备或套接字），无法读取。";
    // A size of 0 passes; st_size is compared as unsigned.
    if (static_cast<unsigned long long>(status.st_size) > maxBytes)
        return "文件" + quoted(path) + "有 " + readableSize(static_cast<unsigned long long>(status.st_size)) +
               "，超过可读取的上限 " + readableSize(maxBytes) + "。";
    return {};
}

// Owns one file descriptor and closes it when it goes out of scope, so every throw after open
// closes the file. A negative value owns nothing.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    // openRegularFile returns a named local, so this move is what lets the Descriptor leave the
    // function; the source is left at -1 so its destructor does not close the file.
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Reads up to `size` bytes; fewer only at the end of the file.
std::size_t readFully(int fd, char* into, std::size_t size, const std::string& path) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        // A read interrupted by a signal is retried, not reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw errnoError(path, errno);
        // A read of 0 bytes is the end of the file: the caller gets a short count.
        if (got == 0) break;
        done += std::size_t(got);
    }
    return done;
}

// Opens a regular file of at most `maxBytes` for reading and tells its size.
Descriptor openRegularFile(const std::string& path, std::size_t maxBytes, Links links, std::size_t& size) {
    // Looked at by name first, so that a device or pipe is never opened at all.
    struct stat status {};
    // lstat describes a link itself, so kindProblem refuses it; stat describes the file the link
    // points to.
    const int looked = links == Links::Refuse ? ::lstat(path.c_str(), &status) : ::stat(path.c_str(), &status);
    if (looked != 0) throw errnoError(path, errno);
    if (std::string problem = kindProblem(path, status, maxBytes); !problem.empty()) throw FileError(problem);
    // Then what was opened is looked at again: the name may have been replaced in between.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    Descriptor file(::open(path.c_str(), flags));
    if (file.get() < 0) throw errnoError(path, errno);
    if (::fstat(file.get(), &status) != 0) throw errnoError(path, errno);
    if (std::string problem = kindProblem(path, status, maxBytes); !problem.empty()) throw FileError(problem);
    // The size that the later reads rely on is taken from the opened file, not from the name.
    size = std::size_t(status.st_size);
    return file;
}

}  // namespace

std::string readableSize(unsigned long long bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " 字节";
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) { value /= 1024; ++unit; }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

void readRegularFileInto(const std::string& path, std::size_t maxBytes, Links links,
                         const std::function<char*(std::size_t)>& resize) {
    std::size_t size = 0;
    // The descriptor lives until this function returns, and is closed on every exit.
    const Descriptor file = openRegularFile(path, maxBytes, links, size);
    char* buffer = nullptr;
    try {
        // The buffer is made room for before any byte is read, at the size the opened file had.
        buffer = resize(size);
    } catch (const std::bad_alloc&) {
        // Below the limit, yet more than the memory left (a limit on the process).
        throw FileError("内存不足，无法读取文件" + quoted(path) + "。");
    }
    const std::size_t read = readFully(file.get(), buffer, size, path);
    // A file that shrank while it was read is cut down to what was read.
    if (read < size) resize(read);
    // A file that grew while it was read is not taken half.
    char probe = 0;
    // One more byte after the expected size means the file grew.
    if (readFully(file.get(), &probe, 1, path) != 0)
        throw FileError("文件" + quoted(path) + "在读取时被改动，请稍后再试。");
}

RegularFileReader::RegularFileReader(const std::string& path, std::size_t maxBytes, Links links) : path_(path) {
    // release passes ownership to fd_, which the destructor closes; if openRegularFile throws, its
    // Descriptor has already closed the file.
    fd_ = openRegularFile(path, maxBytes, links, size_).release();
}

RegularFileReader::~RegularFileReader() { ::close(fd_); }

std::size_t RegularFileReader::readAt(std::size_t offset, char* into, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the file offset alone, which is why readAt can be const and each call
        // depends only on its own offset.
        const ssize_t got = ::pread(fd_, into + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw errnoError(path_, errno);
        if (got == 0) break;
        done += std::size_t(got);
    }
    return done;
}

std::string regularFileProblem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return errnoProblem(path, errno);
    // The largest size_t as the limit, so only the kind of file is judged and never its size.
    if (std::string problem = kindProblem(path, status, ~std::size_t(0)); !problem.empty()) return problem;
    // A separate permission test, because no file is opened here.
    if (::access(path.c_str(), R_OK) != 0) return errnoProblem(path, errno);
    return {};
}

}  // namespace tervona::encode
