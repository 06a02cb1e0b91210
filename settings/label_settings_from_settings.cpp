#include "settings/label_settings_from_settings.h"

namespace tervona::settings {
namespace {

QString text(const Settings& settings, std::string_view name) {
    return QString::fromStdString(settings.get(name));
}

}  // namespace

label::LabelSettings labelSettingsFrom(const Settings& s) {
    label::LabelSettings l;
    l.edt_size_w = text(s, "edt_size_w");
    l.edt_size_h = text(s, "edt_size_h");
    l.edt_all_w = text(s, "edt_all_w");
    l.edt_all_h = text(s, "edt_all_h");
    l.edt_margin_t = text(s, "edt_margin_t");
    l.edt_margin_b = text(s, "edt_margin_b");
    l.edt_slot = text(s, "edt_slot");
    l.cb_note = s.flag("cb_note");
    l.edt_note = text(s, "edt_note");
    l.cb_pos = s.integer("cb_pos");
    l.cb_align = s.integer("cb_align");
    l.cb_name = text(s, "cb_name");
    l.cb_size = QString::number(s.integer("cb_size") + 1);  // list "1".."500"
    l.cb_showInfo = s.integer("cb_showInfo");
    l.cb_noborder = s.flag("cb_noborder");
    l.cb_logo = s.flag("cb_logo");
    l.label_logo = text(s, "label_logo");
    l.paletteColour = {s.integer("tb_red"), s.integer("tb_green"), s.integer("tb_blue")};
    const QString dpi = text(s, "edt_dpi").trimmed();
    l.unit = label::UnitSetting::fromChoice(s.integer("rg_pix"), dpi.isEmpty() ? 72 : dpi.toInt());
    l.cb_codetype = s.integer("cb_codetype");
    l.cb_pic_type = s.integer("cb_pic_type") == 0 ? label::PictureType::Jpg : label::PictureType::Png;
    l.codepage = s.get("codepage");
    return l;
}

void storeLabelFields(const label::LabelSettings& l, Settings& s) {
    s.set("edt_size_w", l.edt_size_w.toStdString());
    s.set("edt_size_h", l.edt_size_h.toStdString());
    s.set("edt_all_w", l.edt_all_w.toStdString());
    s.set("edt_all_h", l.edt_all_h.toStdString());
    s.set("edt_margin_t", l.edt_margin_t.toStdString());
    s.set("edt_margin_b", l.edt_margin_b.toStdString());
    s.set("edt_slot", l.edt_slot.toStdString());
}

}  // namespace tervona::settings
