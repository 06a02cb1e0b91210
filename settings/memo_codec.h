#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace tervona::settings {

// How a memo file's bytes are encoded. Files with a byte order mark keep it;
// files without one are UTF-8 when their bytes are valid UTF-8, otherwise the
// legacy multi-byte code page (GBK unless configured otherwise).
enum class MemoEncoding { Utf8, Utf8WithMark, Utf16LeWithMark, Utf16BeWithMark, LegacyCodePage };

// A memo file's text with its lines separated by "\n", and the encoding it
// was read in.
struct MemoText {
    QString text;
    MemoEncoding encoding = MemoEncoding::Utf8;
};

// Converts between the bytes of the memo file and the memo's text. The file
// separates lines by CR LF with no break after the last line; the memo's
// text separates them by "\n".
class MemoCodec {
public:
    explicit MemoCodec(std::string legacyCodePage = "GBK");

    // Any line break (CR LF, lone CR, lone LF) becomes "\n"; the byte order
    // mark is not part of the text. Bytes the legacy code page cannot read
    // become U+FFFD. Throws std::invalid_argument when the legacy code page is
    // unknown to the system (only asked for text that is not valid UTF-8).
    MemoText decode(const QByteArray& bytes) const;

    // Lines joined by CR LF, with the encoding's byte order mark. Characters
    // the legacy code page lacks become "?". Throws std::invalid_argument when
    // the legacy code page is unknown to the system.
    QByteArray encode(const QString& text, MemoEncoding encoding) const;

    const std::string& legacyCodePage() const { return legacyCodePage_; }

private:
    std::string legacyCodePage_;
};

// Every CR LF, lone CR and lone LF of `text` as "\n".
QString normalizeLineBreaks(const QString& text);

}  // namespace tervona::settings
