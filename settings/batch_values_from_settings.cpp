/*
 * Reads the batch area's values from the settings: flags and the grade in their parsed forms,
 * texts as QString, and the code page as the stored std::string.
 */
#include "settings/batch_values_from_settings.h"

namespace tervona::settings {

BatchValues batchValuesFrom(const Settings& s) {
    const auto text = [&s](std::string_view name) { return QString::fromStdString(s.get(name)); };
    BatchValues b;
    b.cb_autoadd = s.flag("cb_autoadd");
    b.edt_start = text("edt_start");
    b.edt_qty = text("edt_qty");
    b.cb_autonote = s.flag("cb_autonote");
    b.notebits = text("notebits");
    b.cb_name_code = s.flag("cb_name_code");
    b.codepage = s.get("codepage");
    b.cb_norepeat = s.flag("cb_norepeat");
    b.cb_gs1 = s.flag("cb_gs1");
    b.cb_min_grade = s.integer("cb_min_grade");
    return b;
}

}  // namespace tervona::settings
