#include "label/free_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>

#include "label/label_error.h"

namespace tervona::label {
namespace {

// Variants after the time-stamped name before the save gives up.
constexpr int kMaxCounter = 999;

QString failure(const QString& path, int error) {
    return QStringLiteral("无法创建文件：%1\r%2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Creates the file exclusively and writes all bytes; nothing when a file is
// already there. On a write error the new file is removed and LabelError thrown.
std::optional<QString> createExclusively(const QString& path, std::span<const unsigned char> bytes) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return std::nullopt;
        throw LabelError(failure(path, errno));
    }
    int error = writeFully(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(native.constData());
        throw LabelError(failure(path, error));
    }
    return path;
}

}  // namespace

int writeFully(int fd, std::span<const unsigned char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += std::size_t(n);
        else if (n == 0) return EIO;
        else if (errno != EINTR) return errno;
    }
    return 0;
}

Clock systemClock() {
    return [] { return QDateTime::currentDateTime(); };
}

QString writeNewFile(const QString& path, std::span<const unsigned char> bytes, const Clock& clock) {
    if (auto written = createExclusively(path, bytes)) return *written;
    const QString stem = path.left(path.size() - 4) + clock().toString(QStringLiteral("_HHmmsszzz"));
    const QString extension = path.right(4);
    if (auto written = createExclusively(stem + extension, bytes)) return *written;
    for (int counter = 2; counter <= kMaxCounter; ++counter)
        if (auto written = createExclusively(stem + '_' + QString::number(counter) + extension, bytes))
            return *written;
    throw LabelError(failure(stem + extension, EEXIST));
}

}  // namespace tervona::label
