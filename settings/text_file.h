#pragma once

#include "encode/regular_file.h"
#include "settings/text_codec.h"

#include <QString>

namespace tervona::settings {

enum class FileAction { Read, Write };

// "无法读取文件…" or "无法写入文件…", naming the file, then the reason.
encode::FileError textFileError(FileAction action, const QString& path, const QString& reason);

// The largest text file a batch reads (content and notes files): a million
// labels of 250 bytes each. The file's bytes are kept once while the batch
// runs (lines are decoded one at a time), so this bounds the memory a text
// source takes whatever file it is given.
inline constexpr qint64 kTextFileLimitBytes = qint64(256) << 20;

// The bytes of a regular file of at most `maxBytes`, read by
// encode::readRegularFile: the one way the program's text files are read.
// Throws encode::FileError, in Chinese and naming the file, when it is missing
// (missing() then), a folder, a pipe or a device (a link too, with
// Links::Refuse), or larger (naming its size), or when memory runs out.
QByteArray readFileBytes(const QString& path, qint64 maxBytes, encode::Links links = encode::Links::Follow);

// The whole file decoded by TextCodec (byte order mark, valid UTF-8, else the
// legacy code page), lines separated by "\n". Throws encode::FileError when the
// file cannot be read (readFileBytes) or the legacy code page is unknown to
// the system.
DecodedText readTextFile(const QString& path, const TextCodec& codec, qint64 maxBytes);

}  // namespace tervona::settings
