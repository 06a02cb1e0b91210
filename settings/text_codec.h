#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace tervona::settings {

// How a text file's bytes are encoded. Files with a byte order mark keep it;
// files without one are UTF-8 when their bytes are valid UTF-8, otherwise the
// legacy multi-byte code page (GBK unless configured otherwise).
enum class TextEncoding { Utf8, Utf8WithMark, Utf16LeWithMark, Utf16BeWithMark, LegacyCodePage };

// A text file's text with its lines separated by "\n", and the encoding it
// was read in.
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Converts between the bytes of a text file the program reads (the content
// memo, batch text files, the output folder policy) and its text. Files
// separate lines by CR LF with no break after the last line; the text
// separates them by "\n".
class TextCodec {
public:
    explicit TextCodec(std::string legacyCodePage = "GBK");

    // Any line break (CR LF, lone CR, lone LF) becomes "\n"; the byte order
    // mark is not part of the text. Bytes the legacy code page cannot read
    // become U+FFFD. Throws std::invalid_argument when the legacy code page is
    // unknown to the system (only asked for text that is not valid UTF-8).
    DecodedText decode(const QByteArray& bytes) const;

    // The encoding `decode` reads `bytes` in, decided without holding their
    // text, so that a long file can be decoded a line at a time.
    TextEncoding encodingOf(QByteArrayView bytes) const;

    // `body` (the bytes after the byte order mark) in `encoding`, line breaks
    // as they stand. Bytes that do not decode become U+FFFD. Throws
    // std::invalid_argument when the legacy code page is unknown to the system.
    QString decodeBody(QByteArrayView body, TextEncoding encoding) const;

    // Lines joined by CR LF, with the encoding's byte order mark; nothing when
    // the legacy code page lacks a character of the text. Throws
    // std::invalid_argument when the legacy code page is unknown to the system.
    std::optional<QByteArray> encode(const QString& text, TextEncoding encoding) const;

    const std::string& legacyCodePage() const { return legacyCodePage_; }

private:
    std::string legacyCodePage_;
};

// How many bytes the byte order mark of `encoding` takes at a file's start.
qsizetype byteOrderMarkSize(TextEncoding encoding);

// Every CR LF, lone CR and lone LF of `text` as "\n".
QString normalizeLineBreaks(const QString& text);

}  // namespace tervona::settings
