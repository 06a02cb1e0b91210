#include "settings/label_settings_from_settings.h"

#include "label/label_number_settings.h"

namespace tervona::settings {
namespace {

QString text(const Settings& settings, std::string_view name) {
    return QString::fromStdString(settings.get(name));
}

// A stored list, track bar or radio position as a number within its limits:
// a settings file or a command line may hold any text there.
int number(const Settings& settings, const label::NumberSetting& setting) {
    return label::checkedNumber(text(settings, setting.name), setting);
}

// A list's choice from its stored position, which `setting` limits to the
// list's items.
template <typename Choice>
Choice choice(const Settings& settings, const label::NumberSetting& setting) {
    return static_cast<Choice>(number(settings, setting));
}

label::UnitSetting unitSetting(const Settings& settings) {
    const QString dpi = text(settings, "edt_dpi");
    // An empty resolution is refilled as the unit window does.
    const int value = dpi.trimmed().isEmpty() ? label::kResolution.defaultValue()
                                              : label::checkedNumber(dpi, label::kResolution);
    return label::UnitSetting::fromChoice(number(settings, label::kSizeUnit), value);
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
    l.cb_pos = choice<label::NotePosition>(s, label::kNotePosition);
    l.cb_align = choice<label::NoteAlignment>(s, label::kNoteAlignment);
    l.cb_name = text(s, "cb_name");
    l.cb_size = QString::number(number(s, label::kFontSizePosition) + 1);
    l.cb_showInfo = choice<label::SideText>(s, label::kSideText);
    l.cb_noborder = s.flag("cb_noborder");
    l.cb_logo = s.flag("cb_logo");
    l.label_logo = text(s, "label_logo");
    l.paletteColour = {number(s, label::kRed), number(s, label::kGreen), number(s, label::kBlue)};
    l.unit = unitSetting(s);
    l.cb_codetype = number(s, label::kSymbology);
    l.cb_pic_type = choice<label::PictureType>(s, label::kPictureType);
    l.codepage = s.get("codepage");
    l.cb_gs1 = s.flag("cb_gs1");
    l.cb_gs1_text = s.flag("cb_gs1_text");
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
