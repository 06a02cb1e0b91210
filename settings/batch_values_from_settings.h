#pragma once

#include <QString>
#include <string>

#include "settings/settings.h"

namespace tervona::settings {

// The values of the main window's batch area that a run reads, under the
// controls' names, as a run from a settings value (the command line) reads
// them. The quantity and the note length stay texts because a run refills an
// empty one; cb_min_grade is the list position of "最低等级" (A to D).
struct BatchValues {
    bool cb_autoadd = false;  // the serial source
    QString edt_start;
    QString edt_qty;
    bool cb_autonote = false;  // the serial's note
    QString notebits;
    bool cb_name_code = false;  // pictures named after the notes
    std::string codepage;       // of text files and legacy workbooks
    bool cb_norepeat = false;   // "防止重复": items made before are skipped
    int cb_min_grade = 0;       // 0 where the stored text is no number
    bool cb_gs1 = false;        // "GS1 数据": items are GS1 element strings
};

// The batch values of the settings in their stored forms ("1"/"0", texts).
BatchValues batchValuesFrom(const Settings& settings);

}  // namespace tervona::settings
