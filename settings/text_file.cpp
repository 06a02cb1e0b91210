/*
 * Reads the program's text files in two steps: raw bytes come through encode::readRegularFile,
 * with the path converted by QFile::encodeName, and a TextCodec then decodes them. textFileError
 * builds the FileError message that names the action and the file. Any std::exception thrown while
 * decoding is rethrown as that FileError.
 */
#include "settings/text_file.h"

#include <QDir>
#include <QFile>

namespace tervona::settings {

encode::FileError textFileError(FileAction action, const QString& path, const QString& reason) {
    const QString verb = action == FileAction::Write ? QStringLiteral("写入") : QStringLiteral("读取");
    return encode::FileError(
        QStringLiteral("无法%1文件“%2”。%3").arg(verb, QDir::toNativeSeparators(path), reason).toStdString());
}

QByteArray readFileBytes(const QString& path, qint64 maxBytes, encode::Links links) {
    return encode::readRegularFile<QByteArray>(QFile::encodeName(path).toStdString(), std::size_t(maxBytes), links);
}

DecodedText readTextFile(const QString& path, const TextCodec& codec, qint64 maxBytes) {
    const QByteArray bytes = readFileBytes(path, maxBytes);
    try {
        return codec.decode(bytes);
    } catch (const std::exception& error) {
        throw textFileError(FileAction::Read, path, QString::fromStdString(error.what()));
    }
}

}  // namespace tervona::settings
