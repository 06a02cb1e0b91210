#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>

namespace tervona::batch {

// Turns the bytes of a text file into its text: by byte order mark, else
// UTF-8 when the bytes are valid UTF-8, else the legacy code page. The program
// hands in its one decoder (the memo file's), so every text file is read alike.
using TextDecoder = std::function<QString(const QByteArray&)>;

// The memo file's decoder, for the batch's text files and folder.dll alike.
TextDecoder textDecoder(const std::string& legacyCodePage);

// The whole file decoded; throws BatchError naming the file when it cannot be read.
QString readTextFile(const QString& path, const TextDecoder& decode);

}  // namespace tervona::batch
