/*
 * Converts memo files between bytes and text. decode tries the byte order marks of kMarks, then
 * strict UTF-8, then the legacy code page through iconv, and reports which one it used. encode
 * turns every line break into CR LF and writes the text back in the reported encoding, with a mark
 * where it had one.
 */
#include "settings/memo_codec.h"

#include "encode/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tervona::settings {
namespace {

struct IconvCloser {
    // Lets unique_ptr close the iconv descriptor on every path out of decodeLegacy, including when
    // a conversion throws.
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

struct ByteOrderMark {
    QByteArrayView bytes;
    MemoEncoding encoding;
    QStringConverter::Encoding converter;
};

// Tested in this order: FF FE must not be taken for the start of anything else.
constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", MemoEncoding::Utf8WithMark, QStringConverter::Utf8},
    {"\xFF\xFE", MemoEncoding::Utf16LeWithMark, QStringConverter::Utf16LE},
    {"\xFE\xFF", MemoEncoding::Utf16BeWithMark, QStringConverter::Utf16BE},
};

QString decodeUnicode(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QString> decodeValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // One malformed sequence rejects the whole input, which then goes to the legacy code page;
    // empty input is valid and decodes as empty UTF-8.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// Bytes the code page cannot read become U+FFFD, one per offending byte.
QString decodeLegacy(QByteArrayView bytes, const std::string& codePage) {
    iconv_t raw = iconv_open("UTF-8", codePage.c_str());
    if (raw == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("unknown code page: " + codePage);
    const IconvHandle handle(raw);
    QByteArray utf8;
    char buffer[4096];
    // iconv takes its input as char** but only advances the pointer through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(raw, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, out - buffer);
        // E2BIG only means the 4096-byte buffer filled, so its bytes are kept and the loop goes
        // on. Any other failure, such as an invalid or truncated sequence, costs one input byte
        // and yields one U+FFFD, and conversion resumes at the next byte.
        if (result == std::size_t(-1) && errno != E2BIG) {
            utf8.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
        }
    }
    return QString::fromUtf8(utf8);
}

QByteArray encodeUnicode(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

}  // namespace

QString normalizeLineBreaks(const QString& text) {
    QString result = text;
    // CR LF is replaced first; replacing lone CRs first would turn "a\r\nb" into "a\n\nb".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

MemoCodec::MemoCodec(std::string legacyCodePage) : legacyCodePage_(std::move(legacyCodePage)) {}

MemoText MemoCodec::decode(const QByteArray& bytes) const {
    for (const ByteOrderMark& mark : kMarks) {
        if (bytes.startsWith(mark.bytes)) {
            // The mark is cut off before decoding, so it never reaches the text.
            const QByteArrayView body = QByteArrayView(bytes).sliced(mark.bytes.size());
            return {normalizeLineBreaks(decodeUnicode(body, mark.converter)), mark.encoding};
        }
    }
    if (std::optional<QString> text = decodeValidUtf8(bytes))
        return {normalizeLineBreaks(*text), MemoEncoding::Utf8};
    return {normalizeLineBreaks(decodeLegacy(bytes, legacyCodePage_)),
            MemoEncoding::LegacyCodePage};
}

QByteArray MemoCodec::encode(const QString& text, MemoEncoding encoding) const {
    QString lines = normalizeLineBreaks(text);
    // Normalising first keeps an existing CR LF from becoming CR CR LF.
    lines.replace(u'\n', QStringLiteral("\r\n"));
    if (encoding == MemoEncoding::Utf8) return encodeUnicode(lines, QStringConverter::Utf8);
    if (encoding == MemoEncoding::LegacyCodePage) {
        const std::string bytes = encode::toLegacyCodePage(lines.toStdU16String(), legacyCodePage_);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // Only the encodings with a mark remain, each found in kMarks; a value outside the enum
    // reaches the throw.
    for (const ByteOrderMark& mark : kMarks) {
        if (mark.encoding == encoding)
            return mark.bytes.toByteArray() + encodeUnicode(lines, mark.converter);
    }
    throw std::logic_error("unknown memo encoding");
}

}  // namespace tervona::settings
