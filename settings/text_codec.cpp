#include "settings/text_codec.h"

#include "encode/code_page.h"
#include "encode/utf8_text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace tervona::settings {
namespace {

struct ByteOrderMark {
    QByteArrayView bytes;
    TextEncoding encoding;
    QStringConverter::Encoding converter;
};

// Tested in this order: FF FE must not be taken for the start of anything else.
constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", TextEncoding::Utf8WithMark, QStringConverter::Utf8},
    {"\xFF\xFE", TextEncoding::Utf16LeWithMark, QStringConverter::Utf16LE},
    {"\xFE\xFF", TextEncoding::Utf16BeWithMark, QStringConverter::Utf16BE},
};

// A character U+FEFF inside the text is kept as it stands: only the file's
// own mark is taken off, by the caller.
constexpr auto kDecodeFlags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

QString decodeUnicode(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    QStringDecoder decoder(encoding, kDecodeFlags);
    return decoder.decode(bytes);
}

QByteArray encodeUnicode(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

}  // namespace

QString normalizeLineBreaks(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

TextCodec::TextCodec(std::string legacyCodePage) : legacyCodePage_(std::move(legacyCodePage)) {}

qsizetype byteOrderMarkSize(TextEncoding encoding) {
    for (const ByteOrderMark& mark : kMarks) {
        if (mark.encoding == encoding) return mark.bytes.size();
    }
    return 0;
}

TextEncoding TextCodec::encodingOf(QByteArrayView bytes) const {
    for (const ByteOrderMark& mark : kMarks) {
        if (bytes.startsWith(mark.bytes)) return mark.encoding;
    }
    const std::string_view view(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return encode::IsWellFormedUtf8(view) ? TextEncoding::Utf8 : TextEncoding::LegacyCodePage;
}

QString TextCodec::decodeBody(QByteArrayView body, TextEncoding encoding) const {
    if (encoding == TextEncoding::LegacyCodePage) {
        return QString::fromStdString(encode::legacyCodePageToUtf8(
            std::string_view(body.data(), static_cast<std::size_t>(body.size())), legacyCodePage_));
    }
    if (encoding == TextEncoding::Utf8) return decodeUnicode(body, QStringConverter::Utf8);
    for (const ByteOrderMark& mark : kMarks) {
        if (mark.encoding != encoding) continue;
        if (mark.converter == QStringConverter::Utf8) return decodeUnicode(body, mark.converter);
        // Qt drops a last odd byte of UTF-16; like any byte that does not
        // decode, it shows as U+FFFD.
        const qsizetype whole = body.size() & ~qsizetype(1);
        QString text = decodeUnicode(body.first(whole), mark.converter);
        if (whole < body.size()) text += QChar::ReplacementCharacter;
        return text;
    }
    throw std::logic_error("unknown text encoding");
}

DecodedText TextCodec::decode(const QByteArray& bytes) const {
    const TextEncoding encoding = encodingOf(bytes);
    const QByteArrayView body = QByteArrayView(bytes).sliced(byteOrderMarkSize(encoding));
    return {normalizeLineBreaks(decodeBody(body, encoding)), encoding};
}

std::optional<QByteArray> TextCodec::encode(const QString& text, TextEncoding encoding) const {
    QString lines = normalizeLineBreaks(text);
    lines.replace(u'\n', QStringLiteral("\r\n"));
    if (encoding == TextEncoding::Utf8) return encodeUnicode(lines, QStringConverter::Utf8);
    if (encoding == TextEncoding::LegacyCodePage) {
        const std::optional<std::string> bytes =
            encode::toLegacyCodePageExactly(lines.toStdU16String(), legacyCodePage_);
        if (!bytes) return std::nullopt;
        return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
    }
    for (const ByteOrderMark& mark : kMarks) {
        if (mark.encoding == encoding)
            return mark.bytes.toByteArray() + encodeUnicode(lines, mark.converter);
    }
    throw std::logic_error("unknown memo encoding");
}

}  // namespace tervona::settings
