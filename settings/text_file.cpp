#include "settings/text_file.h"

#include <QDir>
#include <QFile>
#include <new>

#include "encode/regular_file.h"

namespace tervona::settings {
namespace {

QString actionText(const char* action) {
    if (qstrcmp(action, "write") == 0) return QStringLiteral("写入");
    if (qstrcmp(action, "open") == 0) return QStringLiteral("打开");
    return QStringLiteral("读取");
}

}  // namespace

TextFileError textFileError(const char* action, const QString& path, const QString& reason) {
    return TextFileError(QStringLiteral("无法%1文件“%2”。%3")
                             .arg(actionText(action), QDir::toNativeSeparators(path), reason)
                             .toStdString());
}

QByteArray readFileBytes(const QString& path, qint64 maxBytes) {
    try {
        return encode::ReadRegularFile<QByteArray>(QFile::encodeName(path).toStdString(), std::size_t(maxBytes));
    } catch (const encode::FileReadError& error) {
        throw TextFileError(error.what());
    } catch (const std::bad_alloc&) {
        // Below the limit, yet more than the memory left (a limit on the process).
        throw TextFileError(QStringLiteral("内存不足，无法读取文件“%1”。").arg(QDir::toNativeSeparators(path)).toStdString());
    }
}

DecodedText readTextFile(const QString& path, const TextCodec& codec, qint64 maxBytes) {
    const QByteArray bytes = readFileBytes(path, maxBytes);
    try {
        return codec.decode(bytes);
    } catch (const std::exception& error) {
        throw textFileError("read", path, QString::fromStdString(error.what()));
    }
}

}  // namespace tervona::settings
