#include "batch/journal/run_process.h"

#include <unistd.h>

#include <QFile>
#include <QSysInfo>

namespace tervona::batch {
namespace {

// The 22nd field of /proc/PID/stat (the start time), or 0 when the process
// is not there. The name in field 2 may hold blanks and parentheses: the
// fields counted start after its last ')'.
std::int64_t startOf(std::int64_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.read(4096);
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0) return 0;
    const QList<QByteArray> fields = text.mid(nameEnd + 1).simplified().split(' ');
    // fields[0] is field 3 (the state): field 22 is fields[19].
    bool ok = false;
    const std::int64_t started = fields.size() > 19 ? fields[19].toLongLong(&ok) : 0;
    return ok ? started : 0;
}

QString bootId() {
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return boot.open(QIODevice::ReadOnly) ? QString::fromLatin1(boot.read(64).trimmed()) : QString();
}

}  // namespace

RunProcess RunProcess::current() {
    const std::int64_t pid = ::getpid();
    return {pid, QSysInfo::machineHostName(), bootId(), startOf(pid)};
}

bool RunProcess::alive() const {
    if (pid <= 0 || host != QSysInfo::machineHostName()) return true;
    if (boot != bootId()) return false;
    return pid <= 0x7fffffff && startOf(pid) == started;
}

}  // namespace tervona::batch
