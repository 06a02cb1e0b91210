#include "settings/text_file.h"

#include <QDir>
#include <QFile>

namespace tervona::settings {

TextFileError textFileError(const char* action, const QString& path, const QString& reason) {
    return TextFileError(QStringLiteral("Cannot %1 file \"%2\". %3")
                             .arg(QLatin1String(action), QDir::toNativeSeparators(path), reason)
                             .toStdString());
}

DecodedText readTextFile(const QString& path, const TextCodec& codec, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw textFileError("open", path, file.errorString());
    if (file.size() > maxBytes)
        throw textFileError("read", path,
                            QStringLiteral("The file is larger than %1 bytes.").arg(maxBytes));
    // At most one byte more than allowed: a file that grew since its size was
    // asked is refused without being read whole.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) throw textFileError("read", path, file.errorString());
    if (bytes.size() > maxBytes)
        throw textFileError("read", path,
                            QStringLiteral("The file is larger than %1 bytes.").arg(maxBytes));
    try {
        return codec.decode(bytes);
    } catch (const std::exception& error) {
        throw textFileError("read", path, QString::fromStdString(error.what()));
    }
}

}  // namespace tervona::settings
