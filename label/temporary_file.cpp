#include "label/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTextBoundaryFinder>
#include <atomic>
#include <cerrno>

#include "label/label_error.h"
#include "label/system_error_text.h"

namespace tervona::label {
namespace {

const QString kPrefix = QStringLiteral(".tervona-");
const QString kSuffix = QStringLiteral(".part");
// Variants after the time-stamped name before the save gives up.
constexpr int kMaxCounter = 999;
// Names of file systems that do not say their limit (ext4, xfs, btrfs, vfat all allow this).
constexpr long kUsualNameMax = 255;

QString failure(const QString& path, int error) {
    return QStringLiteral("无法创建文件：%1\r%2").arg(path, systemErrorText(error));
}

// This host's name as it appears in temporary names: no separators or blanks.
const QString& hostTag() {
    static const QString tag = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) return QStringLiteral("host");
        QString text = QString::fromLatin1(name);
        for (QChar& c : text)
            if (!c.isLetterOrNumber() && c != QLatin1Char('.')) c = QLatin1Char('_');
        return text.isEmpty() ? QStringLiteral("host") : text;
    }();
    return tag;
}

QString temporaryName(qint64 pid, quint64 n) {
    return kPrefix + hostTag() + QLatin1Char('-') + QString::number(pid) + QLatin1Char('-') + QString::number(n) +
           kSuffix;
}

// The process that made a temporary file of this host, or nothing for other names.
std::optional<qint64> ownerOf(const QString& name) {
    if (!name.startsWith(kPrefix + hostTag() + QLatin1Char('-')) || !name.endsWith(kSuffix)) return std::nullopt;
    const QStringList numbers = name.mid(kPrefix.size() + hostTag().size() + 1)
                                    .chopped(kSuffix.size())
                                    .split(QLatin1Char('-'));
    bool pidOk = false, nOk = false;
    if (numbers.size() != 2) return std::nullopt;
    const qint64 pid = numbers[0].toLongLong(&pidOk);
    numbers[1].toULongLong(&nOk);
    if (!pidOk || !nOk || pid <= 0) return std::nullopt;
    return pid;
}

long nameMaxOf(const QString& folder) {
    const long max = ::pathconf(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                                _PC_NAME_MAX);
    return max > 0 ? max : kUsualNameMax;
}

std::atomic<quint64> nextTemporary{1};

}  // namespace

QString fittedName(const QString& stem, const QString& tail, int maxBytes) {
    const int budget = maxBytes - int(tail.toUtf8().size());
    if (int(stem.toUtf8().size()) <= budget) return stem + tail;
    // Cut between user-perceived characters, never inside one.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, stem);
    qsizetype end = 0;
    int bytes = 0;
    for (qsizetype next = boundaries.toNextBoundary(); next > 0; next = boundaries.toNextBoundary()) {
        const int more = int(stem.mid(end, next - end).toUtf8().size());
        if (bytes + more > budget) break;
        bytes += more;
        end = next;
    }
    return stem.left(end) + tail;
}

TemporaryFile::TemporaryFile(QString finalPath) : finalPath_(std::move(finalPath)) {
    const QString folder = QFileInfo(finalPath_).path();
    for (;;) {
        temporaryPath_ = folder + QLatin1Char('/') + temporaryName(::getpid(), nextTemporary++);
        fd_ = ::open(QFile::encodeName(temporaryPath_).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
        // A leftover of an earlier process with this number: take the next.
        if (errno != EEXIST) throw LabelError(failure(finalPath_, errno));
    }
    struct stat status {};
    if (::fstat(fd_, &status) == 0) inode_ = status.st_ino;
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!published_) ::unlink(QFile::encodeName(temporaryPath_).constData());
}

void TemporaryFile::write(std::span<const unsigned char> bytes) {
    if (const int error = writeFully(fd_, bytes)) throw LabelError(failure(finalPath_, error));
}

void TemporaryFile::close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw LabelError(failure(finalPath_, errno));
}

int TemporaryFile::releaseDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// True when the file now has the name `target`; false when a file is there.
bool TemporaryFile::giveName(const QString& target) {
    const QByteArray from = QFile::encodeName(temporaryPath_);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throw LabelError(failure(target, errno));
    // A file system without the no-replace rename (NFS): a second link is
    // made only where no file is, then the temporary name goes.
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST) return false;
        throw LabelError(failure(target, errno));
    }
    ::unlink(from.constData());
    return true;
}

QString TemporaryFile::publish(const Clock& clock, const BeforeNaming& beforeNaming) {
    const QFileInfo info(finalPath_);
    const QString name = info.fileName();
    // The folder as the caller wrote it, so a name given without one comes
    // back without one ("label.png", not "./label.png").
    const QString folder = finalPath_.left(finalPath_.size() - name.size());
    const QString stem = name.left(name.size() - 4);
    const QString extension = name.right(4);
    const int maxBytes = int(nameMaxOf(info.path()));
    auto tryName = [&](const QString& tail) -> std::optional<QString> {
        const QString target = folder + fittedName(stem, tail, maxBytes);
        // A taken name is passed over before anyone is told of it.
        struct stat taken {};
        if (::lstat(QFile::encodeName(target).constData(), &taken) == 0) return std::nullopt;
        if (beforeNaming) beforeNaming(target, inode_);
        if (!giveName(target)) return std::nullopt;
        published_ = true;
        return target;
    };
    if (auto given = tryName(extension)) return *given;
    const QString stamp = clock().toString(QStringLiteral("_HHmmsszzz"));
    if (auto given = tryName(stamp + extension)) return *given;
    for (int counter = 2; counter <= kMaxCounter; ++counter)
        if (auto given = tryName(stamp + QLatin1Char('_') + QString::number(counter) + extension)) return *given;
    throw LabelError(failure(folder + fittedName(stem, stamp + extension, maxBytes), EEXIST));
}

bool holdsFile(const QString& path, std::uint64_t inode) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           std::uint64_t(status.st_ino) == inode;
}

int removeLeftoverTemporaries(const QString& folder) {
    const QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const std::optional<qint64> pid = ownerOf(name);
        if (!pid || *pid == ::getpid()) continue;
        if (::kill(pid_t(*pid), 0) == 0 || errno != ESRCH) continue;  // its process still runs
        if (::unlink(QFile::encodeName(dir.filePath(name)).constData()) == 0) ++removed;
    }
    return removed;
}

}  // namespace tervona::label
