/*
 * Supplies the descriptor write loop, the default clock and writeNewFile, which hands the bytes to
 * a TemporaryFile that is written, closed and then given its free name through publish.
 */
#include "label/free_name.h"

#include <unistd.h>

#include <cerrno>

#include "label/temporary_file.h"

namespace tervona::label {

int writeFully(int fd, std::span<const unsigned char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write of zero bytes is reported as EIO so the loop cannot spin forever, and EINTR
        // retries without advancing.
        if (n > 0) done += std::size_t(n);
        else if (n == 0) return EIO;
        else if (errno != EINTR) return errno;
    }
    return 0;
}

Clock systemClock() {
    return [] { return QDateTime::currentDateTime(); };
}

QString writeNewFile(const QString& path, std::span<const unsigned char> bytes, const Clock& clock,
                     const BeforeNaming& beforeNaming) {
    TemporaryFile file(path);
    file.write(bytes);
    file.close();
    return file.publish(clock, beforeNaming);
}

}  // namespace tervona::label
