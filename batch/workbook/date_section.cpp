/*
 * Turns a date-time serial into text through one parsed format section. renderDateSection checks
 * the range, takes the sub-second precision from the section, splits the serial into whole days
 * and rounded units of the day, and has setDate fill the calendar fields. It then walks the tokens
 * in order: literals and separators are copied, and each date or time part is rendered by partText
 * from the shared DateTime. Any AM/PM token in the section switches every hour in it to the
 * 12-hour clock.
 */
#include "batch/workbook/date_section.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tervona::batch::workbook {
namespace {

// Filled once by renderDateSection and setDate, then only read while the tokens are rendered.
struct DateTime {
    long long days = 0;  // whole days of the serial, for elapsed time
    int year = 1900, month = 1, day = 0, weekday = 0;  // weekday 0 = Sunday
    long long seconds = 0;  // of the day, in units of 10^-subsecond digits
    int subsecondDigits = 0;
};

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Civil date of a count of days since 1970-01-01 (proleptic Gregorian).
void civilFromDays(long long z, int& year, int& month, int& day) {
    // Shifts the epoch to 0000-03-01 so the leap day falls last in its year; eras are 400-year
    // cycles of 146097 days. Traced for z = 0: era 4, doe 135080, yoe 369, doy 306, mp 10, giving
    // day 1, month 1, year 1970.
    z += 719468;
    // Subtracting 146096 first makes the division round down for negative day counts, so dates
    // before 1970 land in the right era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void setDate(long long days, bool date1904, DateTime& when) {
    when.days = days;
    // Serials 0 to 60 of the 1900 system: serial 32 is 1 February and serial 60 is 29 February.
    // Serial 0 gives day 0 of January.
    if (!date1904 && days < 61) {
        // January and February 1900 as the 1900 system counts them, 29 February included.
        when.year = 1900;
        when.month = days <= 31 ? 1 : 2;
        when.day = int(days <= 31 ? days : days - 31);
        // Serial 60 gives (66 % 7) = 3, a Wednesday.
        when.weekday = int((days + 6) % 7);  // serial 1 was shown as a Sunday
        return;
    }
    // 1899-12-30 is day -25569 before 1970; 1904-01-01 is -24107.
    const long long unixDays = date1904 ? days - 24107 : days - 25569;
    // The false leap day does not shift later serials: serial 61 maps 61 days past 1899-12-30,
    // which is 1900-03-01.
    civilFromDays(unixDays, when.year, when.month, when.day);
    // In C++, % on a negative count yields -6 to 0. Adding 11 keeps the sum positive while
    // shifting by four days, so 0 maps to 4.
    when.weekday = int(((unixDays % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

// Counts the 0 tokens that directly follow a point placed after a seconds part. For "ss.000" this
// is 3, and "ss.00000" is capped to 3.
int subsecondDigits(const FormatSection& section) {
    int digits = 0;
    for (std::size_t i = 1; i < section.tokens.size(); ++i) {
        if (section.tokens[i].kind != TokenKind::Point) continue;
        const TokenKind before = section.tokens[i - 1].kind;
        if (before != TokenKind::Second && before != TokenKind::ElapsedSeconds) continue;
        for (std::size_t j = i + 1; j < section.tokens.size() && section.tokens[j].kind == TokenKind::Zero; ++j) ++digits;
    }
    return std::min(digits, 3);
}

bool hasAmPm(const FormatSection& section) {
    for (const FormatToken& token : section.tokens)
        if (token.kind == TokenKind::AmPm) return true;
    return false;
}

// Width is a minimum: longer values are printed whole, shorter ones are zero-padded.
std::string number(long long value, std::size_t width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", int(width), value);
    return buffer;
}

// "m" gives 3, "mm" 03, "mmm" Mar, "mmmm" March, and five or more letters give only the initial M.
std::string monthText(const DateTime& when, std::size_t letters) {
    if (letters <= 2) return number(when.month, letters);
    const std::string name = kMonths[when.month - 1];
    return letters == 3 ? name.substr(0, 3) : letters == 4 ? name : name.substr(0, 1);
}

std::string dayText(const DateTime& when, std::size_t letters) {
    if (letters <= 2) return number(when.day, letters);
    const std::string name = kWeekdays[when.weekday];
    return letters == 3 ? name.substr(0, 3) : name;
}

// seconds is kept in sub-second units, so it is divided back to whole seconds of the day before
// hours, minutes and seconds are taken.
std::string partText(const FormatToken& token, const DateTime& when, bool twelveHour) {
    const long long unit = static_cast<long long>(std::pow(10, when.subsecondDigits));
    const long long second = when.seconds / unit;
    const std::size_t width = token.text.size() >= 2 ? 2 : 1;
    switch (token.kind) {
        case TokenKind::Year: return token.text.size() <= 2 ? number(when.year % 100, 2) : number(when.year, 4);
        case TokenKind::Month: return monthText(when, token.text.size());
        case TokenKind::Day: return dayText(when, token.text.size());
        case TokenKind::Hour: {
            long long hour = second / 3600;
            // Hour 0 shows as 12 and hour 13 as 1.
            if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            return number(hour, width);
        }
        case TokenKind::Minute: return number(second / 60 % 60, width);
        case TokenKind::Second: return number(second % 60, width);
        // Elapsed parts count whole days too and pad to the letter count without capping. Serial
        // 1.5 under [h] is 24 + 12 = 36.
        case TokenKind::ElapsedHours: return number(when.days * 24 + second / 3600, token.text.size());
        case TokenKind::ElapsedMinutes: return number(when.days * 1440 + second / 60, token.text.size());
        case TokenKind::ElapsedSeconds: return number(when.days * 86400 + second, token.text.size());
        case TokenKind::AmPm: {
            const bool pm = second >= 12 * 3600;
            if (token.text == "上午/下午") return pm ? "下午" : "上午";
            // "a/p" picks the letter written at position 0 or 2, so it keeps the case used in the
            // code.
            if (token.text.size() == 3) return std::string(1, token.text[pm ? 2 : 0]);
            // "am/pm" is lower case only when its first letter is. Any other spelling gives AM or
            // PM.
            const bool lower = token.text[0] == 'a' || token.text[0] == 'p';
            return pm ? (lower ? "pm" : "PM") : (lower ? "am" : "AM");
        }
        default: return {};
    }
}

}  // namespace

bool renderDateSection(const FormatSection& section, double serial, bool date1904, std::string& text) {
    // !(serial >= 0) also rejects NaN, which fails every comparison.
    if (!(serial >= 0) || serial >= 2958466) return false;  // past 9999-12-31
    DateTime when;
    when.subsecondDigits = subsecondDigits(section);
    const double unitsPerDay = 86400 * std::pow(10, when.subsecondDigits);
    long long days = static_cast<long long>(std::floor(serial));
    // Rounding to the section's own precision happens before splitting into parts, so a value like
    // 0.9999999 with no sub-second digits becomes 86400 whole seconds.
    long long units = std::llround((serial - double(days)) * unitsPerDay);
    // That full day is carried into the date, so the time shows as 00:00:00 of the next day rather
    // than 24:00:00.
    if (units >= static_cast<long long>(unitsPerDay)) { ++days; units = 0; }
    when.seconds = units;
    setDate(days, date1904, when);
    const bool twelveHour = hasAmPm(section);
    const auto& tokens = section.tokens;
    text.clear();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const FormatToken& token = tokens[i];
        if (token.kind == TokenKind::Literal) text += token.text;
        else if (token.kind == TokenKind::Point && when.subsecondDigits > 0 && i + 1 < tokens.size() &&
                 tokens[i + 1].kind == TokenKind::Zero) {
            const long long unit = static_cast<long long>(std::pow(10, when.subsecondDigits));
            text += '.';
            text += number(units % unit, std::size_t(when.subsecondDigits));
            while (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Zero) ++i;
        } else if (token.kind == TokenKind::Point) text += ".";
        else if (token.kind == TokenKind::Slash) text += "/";
        else if (token.kind == TokenKind::Comma) text += ",";
        else if (token.kind == TokenKind::Percent) text += "%";
        else text += partText(token, when, twelveHour);
    }
    return true;
}

}  // namespace tervona::batch::workbook
