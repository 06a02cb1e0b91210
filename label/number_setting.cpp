/*
 * Turns setting texts into checked integers. parseWholeNumber reads the text strictly, and
 * checkedNumber then applies a NumberSetting's limits, either clamping or throwing LabelError with
 * the setting's caption and the text made printable. isDigitsOnly is a stricter test that takes no
 * sign.
 */
#include "label/number_setting.h"

#include "label/label_error.h"

namespace tervona::label {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString captionOf(const NumberSetting& setting) {
    return QString::fromUtf16(setting.caption.data(), qsizetype(setting.caption.size()));
}

// The value as the message quotes it: control characters written out, so
// that a NUL or a line break does not cut or break the message.
QString quoted(QStringView text) {
    QString shown;
    for (const QChar c : text) {
        // Characters below 0x20 and DEL become \x with two hex digits, so a line feed shows as
        // \x0a and the message stays on one line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

}  // namespace

std::optional<long long> parseWholeNumber(QStringView text) {
    const QStringView trimmed = text.trimmed();
    qsizetype i = 0;
    const bool negative = !trimmed.isEmpty() && trimmed[0] == QLatin1Char('-');
    if (!trimmed.isEmpty() && (trimmed[0] == QLatin1Char('-') || trimmed[0] == QLatin1Char('+'))) ++i;
    // The sign is noted and skipped; an empty text, blanks alone or a lone sign leave i at the end
    // and give nothing.
    if (i == trimmed.size()) return std::nullopt;
    // Accumulated as a negative number, which reaches one further than a positive one.
    constexpr long long kLowest = std::numeric_limits<long long>::min();
    long long value = 0;
    for (; i < trimmed.size(); ++i) {
        if (!isDigit(trimmed[i])) return std::nullopt;
        const int digit = trimmed[i].unicode() - u'0';
        // Refuses before the multiply passes the lowest value. For the last digit of
        // -9223372036854775808, value is -922337203685477580, which equals (kLowest + 8) / 10, so
        // the digit is taken; a final 9 gives a bound of -922337203685477579 and is refused.
        if (value < (kLowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative) return value;
    // The positive text 9223372036854775808 accumulates to kLowest, which has no positive
    // counterpart, so it is refused.
    if (value == kLowest) return std::nullopt;
    return -value;
}

int checkedNumber(QStringView text, const NumberSetting& setting) {
    const std::optional<long long> value = parseWholeNumber(text);
    if (!value)
        throw LabelError(QStringLiteral("%1不是整数：“%2”，请填写整数。").arg(captionOf(setting), quoted(text)));
    return checkedNumber(*value, setting);
}

int checkedNumber(long long value, const NumberSetting& setting) {
    if (value >= setting.minimum && value <= setting.maximum) return int(value);
    // With Clamp, 500 against limits 1 to 200 gives 200 and -3 gives 1; Refuse throws with the
    // value as given.
    if (setting.outOfRange == OutOfRange::Clamp)
        return value < setting.minimum ? setting.minimum : setting.maximum;
    throw LabelError(QStringLiteral("%1必须在 %2 到 %3 之间，现在是 %4，请改正。")
                         .arg(captionOf(setting))
                         .arg(setting.minimum)
                         .arg(setting.maximum)
                         .arg(value));
}

bool isDigitsOnly(const QString& text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    for (QChar c : trimmed)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace tervona::label
