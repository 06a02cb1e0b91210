/*
 * Splits a file's bytes into lines on demand. The constructor detects the encoding once and counts
 * the lines by walking lineFrom from just past the byte order mark. at() then decodes only the
 * slice of the line asked for, through the codec. A cursor holds the index and offset of the line
 * after the last one returned, so calls in order resume where the previous one stopped instead of
 * rescanning. unitAt reads 8-bit or 16-bit units, so CR and LF are found in either width.
 */
#include "settings/text_lines.h"

#include <string_view>
#include <utility>

namespace tervona::settings {
namespace {

using encode::TextEncoding;

qsizetype markSize(TextEncoding encoding) { return qsizetype(encode::byteOrderMark(encoding).size()); }

}  // namespace

TextLines::TextLines(QByteArray bytes, TextCodec codec)
    : bytes_(std::move(bytes)),
      codec_(std::move(codec)),
      encoding_(encode::textEncodingOf(std::string_view(bytes_.data(), std::size_t(bytes_.size())))),
      unitSize_(encode::isUtf16(encoding_) ? 2 : 1),
      cursorOffset_(markSize(encoding_)) {
    // Decoding an empty body here forces the legacy code page lookup, so an unknown code page
    // throws from the constructor rather than later from at().
    if (encoding_ == TextEncoding::LegacyCodePage) codec_.decodeBody({}, encoding_);
    for (qsizetype offset = cursorOffset_; offset < bytes_.size(); offset = lineFrom(offset).next) ++count_;
}

char16_t TextLines::unitAt(qsizetype offset) const {
    const auto byte = [this](qsizetype at) { return static_cast<unsigned char>(bytes_[at]); };
    if (unitSize_ == 1) return byte(offset);
    // With the little-endian mark the low byte comes first: bytes 0A 00 give U+000A. Otherwise the
    // high byte comes first, so 00 0A gives U+000A.
    if (encoding_ == TextEncoding::Utf16LeWithMark) return char16_t(byte(offset) | byte(offset + 1) << 8);
    return char16_t(byte(offset) << 8 | byte(offset + 1));
}

TextLines::Line TextLines::lineFrom(qsizetype begin) const {
    // A last odd byte of a UTF-16 file is no whole unit: it stays in the last
    // line, where it decodes as U+FFFD.
    for (qsizetype offset = begin; offset + unitSize_ <= bytes_.size(); offset += unitSize_) {
        const char16_t unit = unitAt(offset);
        if (unit == u'\n') return {begin, offset, offset + unitSize_};
        if (unit != u'\r') continue;
        const qsizetype afterReturn = offset + unitSize_;
        // A CR that is the last whole unit is a lone break. For CR LF, next skips both units, so
        // the LF does not start an empty line.
        const bool lineFeedFollows = afterReturn + unitSize_ <= bytes_.size() && unitAt(afterReturn) == u'\n';
        return {begin, offset, lineFeedFollows ? afterReturn + unitSize_ : afterReturn};
    }
    return {begin, bytes_.size(), bytes_.size()};
}

QString TextLines::at(qsizetype index) {
    // Asking for an earlier line restarts the cursor at the first line after the mark. There is no
    // backward scan, so going back costs a walk from the start.
    if (index < cursorIndex_) {
        cursorIndex_ = 0;
        cursorOffset_ = markSize(encoding_);
    }
    for (; cursorIndex_ < index; ++cursorIndex_) cursorOffset_ = lineFrom(cursorOffset_).next;
    const Line line = lineFrom(cursorOffset_);
    cursorIndex_ = index + 1;
    cursorOffset_ = line.next;
    return codec_.decodeBody(QByteArrayView(bytes_).sliced(line.begin, line.end - line.begin), encoding_);
}

}  // namespace tervona::settings
