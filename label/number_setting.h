#pragma once

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>
#include <string_view>

namespace tervona::label {

// What happens to a number outside its limits: refused with a message, or
// held at the nearer limit (a track bar cannot go further either).
enum class OutOfRange { Refuse, Clamp };

// One number setting: its column and control name, its Chinese caption for
// messages, its fresh default and the limits a value must keep. A settings
// file or a command line can carry any text; the windows' controls cannot.
struct NumberSetting {
    std::string_view name;
    std::u16string_view caption;
    std::string_view initial;  // the fresh default as the field shows it, "200"
    int minimum;
    int maximum;
    OutOfRange outOfRange = OutOfRange::Refuse;

    QString defaultText() const {
        return QString::fromLatin1(initial.data(), qsizetype(initial.size()));
    }
    constexpr int defaultValue() const {
        int value = 0;
        for (char digit : initial) value = value * 10 + (digit - '0');
        return value;
    }
};

// The one reading of a number text: blanks around it, an optional sign and
// decimal digits "0" to "9". Nothing for anything else, and for a number
// that no 64-bit integer holds.
std::optional<long long> parseWholeNumber(QStringView text);

// The value of a setting's text, within its limits. Throws LabelError naming
// the setting when the text holds no whole number, and when the number is
// outside the limits of a setting that refuses.
int checkedNumber(QStringView text, const NumberSetting& setting);

// The same for a value that is already a number.
int checkedNumber(long long value, const NumberSetting& setting);

// True when the trimmed text is not empty and holds only "0" to "9".
bool isDigitsOnly(const QString& text);

}  // namespace tervona::label
