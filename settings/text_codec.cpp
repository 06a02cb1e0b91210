/*
 * Turns file bytes into text and back. decode finds the encoding from the bytes, drops that
 * encoding's byte order mark, decodes the rest and folds every line break to "\n". encode does the
 * reverse, writing CR LF and the mark, and refuses text the legacy code page cannot hold exactly;
 * body decoding and code page conversion are done by the encode module.
 */
#include "settings/text_codec.h"

#include "encode/code_page.h"

#include <QStringEncoder>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace tervona::settings {
namespace {

using encode::TextEncoding;

std::string_view viewOf(QByteArrayView bytes) {
    return std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

QByteArray encodeUnicode(const QString& text, QStringConverter::Encoding encoding) {
    // Only Stateless is passed, not WriteBom, so the encoder writes no mark of its own; encode()
    // puts the mark in front itself.
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QStringConverter::Encoding unicodeConverter(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LeWithMark: return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BeWithMark: return QStringConverter::Utf16BE;
    // Any encoding other than the two UTF-16 ones is written as UTF-8 here.
    default: return QStringConverter::Utf8;
    }
}

}  // namespace

QString normalizeLineBreaks(const QString& text) {
    QString result = text;
    // CR LF is folded before lone CR, so "a\r\nb" gives one break, not two.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

TextCodec::TextCodec(std::string legacyCodePage) : legacyCodePage_(std::move(legacyCodePage)) {}

QString TextCodec::decodeBody(QByteArrayView body, TextEncoding encoding) const {
    const std::u16string text = encode::decodeTextBody(viewOf(body), encoding, legacyCodePage_);
    // Copied unit for unit: QString's UTF-16 conversion would take a U+FEFF
    // at the start of a line for a byte order mark and drop it.
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

DecodedText TextCodec::decode(const QByteArray& bytes) const {
    const TextEncoding encoding = encode::textEncodingOf(viewOf(bytes));
    // Drops as many bytes as the detected encoding's mark has, for example two for UTF-16 with a
    // mark.
    const QByteArrayView body = QByteArrayView(bytes).sliced(qsizetype(encode::byteOrderMark(encoding).size()));
    return {normalizeLineBreaks(decodeBody(body, encoding)), encoding};
}

std::optional<QByteArray> TextCodec::encode(const QString& text, TextEncoding encoding) const {
    QString lines = normalizeLineBreaks(text);
    // Folding first keeps an existing CR LF from turning into CR CR LF.
    lines.replace(u'\n', QStringLiteral("\r\n"));
    if (encoding == TextEncoding::LegacyCodePage) {
        const std::optional<std::string> bytes =
            encode::toLegacyCodePageExactly(lines.toStdU16String(), legacyCodePage_);
        // Nothing is returned when some character has no exact counterpart in the code page,
        // rather than writing a substitute.
        if (!bytes) return std::nullopt;
        return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
    }
    // Legacy code page text never gets a mark, because that branch has already returned.
    const std::string_view mark = encode::byteOrderMark(encoding);
    return QByteArray(mark.data(), qsizetype(mark.size())) + encodeUnicode(lines, unicodeConverter(encoding));
}

}  // namespace tervona::settings
