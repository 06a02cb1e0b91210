#pragma once

#include "settings/text_codec.h"

#include <QString>
#include <stdexcept>
#include <string>

namespace tervona::settings {

// A text file that could not be read or written; what() is the message for
// the operator and names the file.
class TextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's wording for a failed file operation ("read", "write",
// "open"), naming the file.
TextFileError textFileError(const char* action, const QString& path, const QString& reason);

// The largest text file a batch reads (content and notes files): a million
// labels of 250 bytes each. The file's bytes are kept once while the batch
// runs (lines are decoded one at a time), so this bounds the memory a text
// source takes whatever file it is given.
inline constexpr qint64 kTextFileLimitBytes = qint64(256) << 20;

// The bytes of a regular file of at most `maxBytes`. Throws TextFileError,
// in Chinese and naming the file, when it is missing, a folder, a pipe or a
// device, or larger (naming its size), or when memory runs out.
QByteArray readFileBytes(const QString& path, qint64 maxBytes);

// The whole file decoded by TextCodec (byte order mark, valid UTF-8, else the
// legacy code page), lines separated by "\n". Throws TextFileError when the
// file cannot be opened or read, is larger than `maxBytes`, or the legacy code
// page is unknown to the system.
DecodedText readTextFile(const QString& path, const TextCodec& codec, qint64 maxBytes);

}  // namespace tervona::settings
