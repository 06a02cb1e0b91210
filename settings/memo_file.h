#pragma once

#include "settings/text_codec.h"
#include "settings/text_file.h"

#include <QString>
#include <optional>

namespace tervona::settings {

// The largest memo file read: a label's content is at most a few thousand
// characters, and reading a file of gigabytes into the memo would freeze the
// window and exhaust memory.
inline constexpr qint64 kMemoFileLimitBytes = 10 * 1024 * 1024;

// The file that keeps the content memo between runs ("memo1.dat" in the
// program folder). It remembers the encoding the file was read in and writes
// the text back in it; a file never read is written as UTF-8 without a mark.
class MemoFile {
public:
    explicit MemoFile(QString path, std::string legacyCodePage = "GBK");

    // The file's text with lines separated by "\n", or nothing when the file
    // does not exist. Throws encode::FileError when it exists but cannot be read
    // or is larger than kMemoFileLimitBytes.
    std::optional<QString> load();

    // Writes `text` (lines separated by "\n") through a temporary file in the
    // same folder that then replaces the old file, so a failed write leaves
    // the old file as it was. False, writing nothing, when the file's encoding
    // cannot hold every character of the text. Throws encode::FileError on failure.
    bool save(const QString& text);

    // Writes the text as UTF-8 without a mark from now on, which holds every
    // character. Throws encode::FileError on failure.
    void saveAsUtf8(const QString& text);

    // True after a load that failed: the file holds text the program never
    // read, which a save must not replace.
    bool loadFailed() const { return loadFailed_; }

    encode::TextEncoding encoding() const { return encoding_; }
    const QString& path() const { return path_; }

private:
    void write(const QByteArray& bytes) const;

    QString path_;
    TextCodec codec_;
    encode::TextEncoding encoding_ = encode::TextEncoding::Utf8;
    bool loadFailed_ = false;
};

}  // namespace tervona::settings
