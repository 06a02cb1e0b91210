/*
 * Builds the decimal digits of a number the way a spreadsheet shows them. Both public functions
 * start from significantDigits, which prints the absolute value with fifteen significant digits
 * and reads back the digit string and its power of ten. roundDecimal then rounds that string by
 * hand to a fixed number of decimals, and generalNumber lays it out as plain or scientific text.
 * The sign is dropped by roundDecimal and added back only by generalNumber.
 */
#include "batch/workbook/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tervona::batch::workbook {
namespace {

// 15 significant digits of |value| and the power of ten of the first one.
void significantDigits(double value, std::string& digits, int& exponent) {
    char buffer[40];
    // "%.14e" prints one digit, a point and 14 more. 2.675 becomes "2.67500000000000e+00", so
    // rounding sees a 5 and not the binary value just below it.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    digits.clear();
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

std::string trimTrailingZeros(std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

}  // namespace

DecimalDigits roundDecimal(double value, int decimals) {
    // Zero, infinities and NaN all return an empty integer part and all-zero decimals.
    DecimalDigits result{{}, std::string(std::size_t(decimals), '0')};
    if (value == 0 || !std::isfinite(value)) return result;
    std::string digits;
    int exponent = 0;
    significantDigits(value, digits, exponent);
    long point = long(exponent) + 1;  // digits before the decimal point
    // Below 0.1 the string is padded with leading zeros so that digit 0 is the first digit after
    // the point. 0.005 has exponent -3, so two zeros are inserted and point becomes 0.
    if (point < 0) {
        digits.insert(0, std::size_t(-point), '0');
        point = 0;
    }
    const long keep = point + decimals;
    if (keep < 0) return result;
    if (digits.size() < std::size_t(keep)) digits.append(std::size_t(keep) - digits.size(), '0');
    const bool roundUp = digits.size() > std::size_t(keep) && digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    // Carry through nines: 9.995 to two decimals keeps "999", turns it into "000", then prepends 1
    // and moves the point, giving 10 and 00.
    if (roundUp) {
        long i = keep - 1;
        for (; i >= 0 && digits[std::size_t(i)] == '9'; --i) digits[std::size_t(i)] = '0';
        if (i >= 0) ++digits[std::size_t(i)];
        else { digits.insert(0, 1, '1'); ++point; }
    }
    // Leading zeros are stripped from the integer part only, so 0.01 gives an empty integer part
    // and fraction "01".
    std::size_t firstNonZero = 0;
    while (firstNonZero < std::size_t(point) && digits[firstNonZero] == '0') ++firstNonZero;
    result.integer = digits.substr(firstNonZero, std::size_t(point) - firstNonZero);
    result.fraction = digits.substr(std::size_t(point));
    return result;
}

std::string generalNumber(double value) {
    if (value == 0 || !std::isfinite(value)) return "0";
    std::string digits;
    int exponent = 0;
    significantDigits(value, digits, exponent);
    digits = trimTrailingZeros(digits);
    const std::string sign = value < 0 ? "-" : "";
    // 1.5e-10 has digits "15" and gives "1.5E-10". 1e15 gives "1E+15".
    if (exponent >= 15 || exponent < -9) {
        char power[16];
        std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        const std::string rest = digits.size() > 1 ? digits.substr(1).insert(0, 1, '.') : std::string();
        return sign + digits.substr(0, 1) + rest + power;
    }
    // 0.0012 has exponent -3, giving "0." then two zeros then "12".
    if (exponent < 0) return sign + "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    const std::size_t point = std::size_t(exponent) + 1;
    // Trailing zeros trimmed above are restored for whole numbers: 1200 has digits "12" and point
    // 4, giving "1200".
    if (digits.size() <= point) return sign + digits + std::string(point - digits.size(), '0');
    return sign + digits.substr(0, point) + "." + digits.substr(point);
}

}  // namespace tervona::batch::workbook
