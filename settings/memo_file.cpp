#include "settings/memo_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <utility>

namespace tervona::settings {
namespace {

// The platform's wording for a failed file operation, naming the file.
MemoFileError fileError(const char* action, const QString& path, const QString& reason) {
    return MemoFileError(QStringLiteral("Cannot %1 file \"%2\". %3")
                             .arg(QLatin1String(action), QDir::toNativeSeparators(path), reason)
                             .toStdString());
}

}  // namespace

MemoFile::MemoFile(QString path, std::string legacyCodePage)
    : path_(std::move(path)), codec_(std::move(legacyCodePage)) {}

std::optional<QString> MemoFile::load() {
    QFile file(path_);
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw fileError("open", path_, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fileError("read", path_, file.errorString());
    try {
        MemoText memo = codec_.decode(bytes);
        encoding_ = memo.encoding;
        return std::move(memo.text);
    } catch (const std::exception& error) {
        throw fileError("read", path_, QString::fromStdString(error.what()));
    }
}

void MemoFile::save(const QString& text) const {
    QByteArray bytes;
    try {
        bytes = codec_.encode(text, encoding_);
    } catch (const std::exception& error) {
        throw fileError("write", path_, QString::fromStdString(error.what()));
    }
    // The temporary file only replaces the old one once it is complete.
    // Unbuffered, so that a short write (a full disk) shows in write's count:
    // a buffered flush that writes part of the data does not count as failed.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw fileError("write", path_, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // A short write sets no error of the file's own; errno tells why.
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                    : qt_error_string(errno);
        throw fileError("write", path_, reason);  // the temporary file is discarded
    }
    if (!file.commit()) throw fileError("write", path_, file.errorString());
}

}  // namespace tervona::settings
