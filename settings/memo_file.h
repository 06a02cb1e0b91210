#pragma once

#include "settings/memo_codec.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace tervona::settings {

// A memo file that could not be read or written; what() is the message for
// the operator and names the file.
class MemoFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file that keeps the content memo between runs ("memo1.dat" in the
// program folder). It remembers the encoding the file was read in and writes
// the text back in it; a file never read is written as UTF-8 without a mark.
class MemoFile {
public:
    explicit MemoFile(QString path, std::string legacyCodePage = "GBK");

    // The file's text with lines separated by "\n", or nothing when the file
    // does not exist. Throws MemoFileError when it exists but cannot be read.
    std::optional<QString> load();

    // Writes `text` (lines separated by "\n") through a temporary file in the
    // same folder that then replaces the old file, so a failed write leaves
    // the old file as it was. Throws MemoFileError on failure.
    void save(const QString& text) const;

    MemoEncoding encoding() const { return encoding_; }
    const QString& path() const { return path_; }

private:
    QString path_;
    MemoCodec codec_;
    MemoEncoding encoding_ = MemoEncoding::Utf8;
};

}  // namespace tervona::settings
