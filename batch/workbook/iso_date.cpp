/*
 * Turns ISO 8601 date and time text into a spreadsheet serial in the 1900 or 1904 system.
 * isoDateSerial reads an optional YYYY-MM-DD part, converts it to a serial through dateSerial,
 * which uses daysFromCivil, and then reads a time hh:mm[:ss[.fraction]] with an optional Z.
 * Reading goes through Reader, whose first failure sets a flag and jumps to the end of the text.
 * Every later read then fails too, so the result is checked once.
 */
#include "batch/workbook/iso_date.h"

namespace tervona::batch::workbook {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long daysFromCivil(int year, int month, int day) {
    // Counts years from March so the leap day ends the year. Traced for 1970-01-01: era 4, yoe
    // 369, doy 306, doe 135080, which returns 0.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yoe = year - era * 400;
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule makes 1900 a common year, so "1900-02-29" is rejected by dateSerial.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads the text a piece at a time; a piece that is not there leaves it failed.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    // `width` decimal digits.
    int digits(std::size_t width) {
        // Exactly width digits are required. A missing or non-digit character fails the read, and
        // 0 is returned.
        int value = 0;
        for (std::size_t i = 0; i < width; ++i, ++at_) {
            if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return fail();
            value = value * 10 + (text_[at_] - '0');
        }
        return value;
    }
    bool skip(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    void expect(char c) {
        if (!skip(c)) fail();
    }
    // The fraction of a second after its point.
    double fraction() {
        double value = 0, unit = 0.1;
        // At least one digit must follow the point, and any number may follow; each adds one more
        // tenth of the previous unit.
        if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return fail();
        for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_, unit /= 10)
            value += (text_[at_] - '0') * unit;
        return value;
    }
    bool atEnd() const { return at_ == text_.size(); }
    bool ok() const { return ok_; }

private:
    int fail() {
        ok_ = false;
        // Moving to the end makes every later skip return false and every later digits call fail.
        at_ = text_.size();
        return 0;
    }
    std::string_view text_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The serial of a date: days from the system's day 0, and 1900's leap day before March.
std::optional<long long> dateSerial(int year, int month, int day, bool date1904) {
    if (year < (date1904 ? 1904 : 1900) || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    const long long days = daysFromCivil(year, month, day) - (date1904 ? daysFromCivil(1904, 1, 1)
                                                                        : daysFromCivil(1899, 12, 30));
    // In the 1900 system, dates before 1900-03-01 are one less than their day count. 1900-01-01 is
    // 2 days after 1899-12-30 and becomes serial 1, while 1900-03-01 stays 61, leaving 60 for the
    // false leap day.
    return !date1904 && days < 61 ? days - 1 : days;
}

}  // namespace

std::optional<double> isoDateSerial(std::string_view text, bool date1904) {
    Reader reader(text);
    long long days = 0;
    // The date part is read only when the text has at least ten characters with "-" at index 4.
    // Otherwise the whole text must be a time and days stays 0, so "13:45" gives 49500 / 86400.
    if (text.size() >= 10 && text[4] == '-') {
        const int year = reader.digits(4);
        reader.expect('-');
        const int month = reader.digits(2);
        reader.expect('-');
        const int day = reader.digits(2);
        const std::optional<long long> serial = dateSerial(year, month, day, date1904);
        if (!reader.ok() || !serial) return std::nullopt;
        // A date alone yields a whole-number serial. Anything after it must begin with T.
        if (reader.atEnd()) return double(*serial);
        days = *serial;
        reader.expect('T');
    }
    const int hour = reader.digits(2);
    reader.expect(':');
    const int minute = reader.digits(2);
    int second = 0;
    double fraction = 0;
    if (reader.skip(':')) {
        second = reader.digits(2);
        if (reader.skip('.')) fraction = reader.fraction();
    }
    // Z is optional, and no other offset is accepted because the text must end here.
    reader.skip('Z');
    if (!reader.ok() || !reader.atEnd() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // Hours, minutes, seconds and the fraction become a fraction of a day added to the date:
    // "12:00" alone gives 0.5.
    return double(days) + (hour * 3600 + minute * 60 + second + fraction) / 86400;
}

}  // namespace tervona::batch::workbook
