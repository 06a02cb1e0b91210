// The number formats a workbook names by id instead of by code.
#include <array>
#include <string_view>

#include "batch/workbook/number_format.h"

namespace tervona::batch::workbook {
namespace {

// Ids 14, 22 and 27 to 36, 50 to 58 are the date formats of the Chinese
// (PRC) edition; the others are the same in every edition.
constexpr std::array<std::string_view, 59> kCodes = {
    "General", "0", "0.00", "#,##0", "#,##0.00",                                       // 0-4
    "\"¥\"#,##0;\"¥\"-#,##0", "\"¥\"#,##0;[Red]\"¥\"-#,##0",                             // 5-6
    "\"¥\"#,##0.00;\"¥\"-#,##0.00", "\"¥\"#,##0.00;[Red]\"¥\"-#,##0.00",                 // 7-8
    "0%", "0.00%", "0.00E+00", "# ?/?", "# ?\?/?\?",                                    // 9-13
    "yyyy/m/d", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM",         // 14-19
    "h:mm", "h:mm:ss", "yyyy/m/d h:mm",                                               // 20-22
    "General", "General", "General", "General",                                       // 23-26
    "yyyy\"年\"m\"月\"", "m\"月\"d\"日\"", "m\"月\"d\"日\"", "yyyy\"年\"m\"月\"d\"日\"",   // 27-30
    "yyyy\"年\"m\"月\"d\"日\"", "h\"时\"mm\"分\"", "h\"时\"mm\"分\"ss\"秒\"",               // 31-33
    "上午/下午h\"时\"mm\"分\"", "上午/下午h\"时\"mm\"分\"ss\"秒\"", "yyyy\"年\"m\"月\"",   // 34-36
    "#,##0 ;(#,##0)", "#,##0 ;[Red](#,##0)", "#,##0.00;(#,##0.00)",                     // 37-39
    "#,##0.00;[Red](#,##0.00)",                                                       // 40
    "_ * #,##0_ ;_ * -#,##0_ ;_ * \"-\"_ ;_ @_ ",                                      // 41
    "_ \"¥\"* #,##0_ ;_ \"¥\"* -#,##0_ ;_ \"¥\"* \"-\"_ ;_ @_ ",                       // 42
    "_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"-\"??_ ;_ @_ ",                              // 43
    "_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"??_ ;_ @_ ",               // 44
    "mm:ss", "[h]:mm:ss", "mm:ss.0", "##0.0E+0", "@",                                 // 45-49
    "yyyy\"年\"m\"月\"", "m\"月\"d\"日\"", "yyyy\"年\"m\"月\"", "m\"月\"d\"日\"",         // 50-53
    "m\"月\"d\"日\"", "上午/下午h\"时\"mm\"分\"", "上午/下午h\"时\"mm\"分\"ss\"秒\"",     // 54-56
    "yyyy\"年\"m\"月\"", "m\"月\"d\"日\"",                                              // 57-58
};

}  // namespace

// Gives the format code for a built-in number format id, which a workbook can use in place of a
// written code. Ids 23 to 26 hold "General" in the table, so they read as the general format, as
// id 0 does. Date ids such as 14 give the PRC edition's codes: id 14 returns "yyyy/m/d", and id 31
// returns the year, month and day form with the Chinese unit characters.
std::string_view builtinFormatCode(unsigned id) {
    // An id past the 59 entries falls back to kCodes[0], "General". For example, id 59 or id 164
    // yields "General" rather than reading out of bounds, so a value shown under such an id
    // appears in the general format.
    return id < kCodes.size() ? kCodes[id] : kCodes[0];
}

}  // namespace tervona::batch::workbook
