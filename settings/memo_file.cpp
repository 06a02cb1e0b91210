#include "settings/memo_file.h"

#include <QSaveFile>
#include <cerrno>
#include <utility>

namespace tervona::settings {

MemoFile::MemoFile(QString path, std::string legacyCodePage)
    : path_(std::move(path)), codec_(std::move(legacyCodePage)) {}

std::optional<QString> MemoFile::load() {
    try {
        DecodedText memo = readTextFile(path_, codec_, kMemoFileLimitBytes);
        encoding_ = memo.encoding;
        return std::move(memo.text);
    } catch (const encode::FileError& error) {
        if (error.missing()) return std::nullopt;
        loadFailed_ = true;
        throw;
    }
}

bool MemoFile::save(const QString& text) {
    std::optional<QByteArray> bytes;
    try {
        bytes = codec_.encode(text, encoding_);
    } catch (const std::exception& error) {
        throw textFileError(FileAction::Write, path_, QString::fromStdString(error.what()));
    }
    if (!bytes) return false;
    write(*bytes);
    return true;
}

void MemoFile::saveAsUtf8(const QString& text) {
    write(*codec_.encode(text, encode::TextEncoding::Utf8));
    encoding_ = encode::TextEncoding::Utf8;
}

void MemoFile::write(const QByteArray& bytes) const {
    // The temporary file only replaces the old one once it is complete.
    // Unbuffered, so that a short write (a full disk) shows in write's count:
    // a buffered flush that writes part of the data does not count as failed.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw textFileError(FileAction::Write, path_, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // A short write sets no error of the file's own; errno tells why.
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                    : qt_error_string(errno);
        throw textFileError(FileAction::Write, path_, reason);  // the temporary file is discarded
    }
    if (!file.commit()) throw textFileError(FileAction::Write, path_, file.errorString());
}

}  // namespace tervona::settings
