#include "settings/text_codec.h"

#include "encode/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>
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

QString decodeUnicode(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QString> decodeValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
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

DecodedText TextCodec::decode(const QByteArray& bytes) const {
    for (const ByteOrderMark& mark : kMarks) {
        if (bytes.startsWith(mark.bytes)) {
            const QByteArrayView body = QByteArrayView(bytes).sliced(mark.bytes.size());
            return {normalizeLineBreaks(decodeUnicode(body, mark.converter)), mark.encoding};
        }
    }
    if (std::optional<QString> text = decodeValidUtf8(bytes))
        return {normalizeLineBreaks(*text), TextEncoding::Utf8};
    const std::string utf8 = encode::legacyCodePageToUtf8(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), legacyCodePage_);
    return {normalizeLineBreaks(QString::fromStdString(utf8)), TextEncoding::LegacyCodePage};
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
