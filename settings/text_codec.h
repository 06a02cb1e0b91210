#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "encode/text_encoding.h"

namespace tervona::settings {

// A text file's text with its lines separated by "\n", and the encoding it
// was read in.
struct DecodedText {
    QString text;
    encode::TextEncoding encoding = encode::TextEncoding::Utf8;
};

// Converts between the bytes of a text file the program reads (the content
// memo, batch text files, the output folder policy) and its text, decoding as
// encode::decodeTextBody does. Files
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

    // `body` (the bytes after the byte order mark) in `encoding`, line breaks
    // as they stand (encode::decodeTextBody).
    QString decodeBody(QByteArrayView body, encode::TextEncoding encoding) const;

    // Lines joined by CR LF, with the encoding's byte order mark; nothing when
    // the legacy code page lacks a character of the text. Throws
    // std::invalid_argument when the legacy code page is unknown to the system.
    std::optional<QByteArray> encode(const QString& text, encode::TextEncoding encoding) const;

    const std::string& legacyCodePage() const { return legacyCodePage_; }

private:
    std::string legacyCodePage_;
};

// Every CR LF, lone CR and lone LF of `text` as "\n".
QString normalizeLineBreaks(const QString& text);

}  // namespace tervona::settings
