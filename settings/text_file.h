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

// The whole file decoded by TextCodec (byte order mark, valid UTF-8, else the
// legacy code page), lines separated by "\n". Throws TextFileError when the
// file cannot be opened or read, is larger than `maxBytes`, or the legacy code
// page is unknown to the system.
DecodedText readTextFile(const QString& path, const TextCodec& codec, qint64 maxBytes);

}  // namespace tervona::settings
