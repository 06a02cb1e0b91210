#include "tests/app/synthetic_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <map>
#include <set>
#include <stdexcept>

#include "app/code_page_box.h"
#include "settings/settings_columns.h"
#include "print/windows/radio_group.h"
#include "tests/app/control_state.h"

namespace tervona::app {
namespace {

// Columns whose controls sit in the print settings window; all unlisted names fall to the main
// window.
const std::set<QString> kPrintControls{
    "edt_print_w", "edt_print_h", "edt_print_L", "edt_print_r", "edt_print_t", "edt_print_b",
    "cb_print_freq", "cb_cols", "cb_a4", "cb_a4_pic", "cb_no_single", "rg_dir", "edt_a4_left",
    "edt_a4_right", "edt_a4_top", "edt_a4_bot", "cb_a4_rows", "cb_a4_cols", "cb_printers",
    "edt_page_w", "edt_page_h", "cb_centerPrinter"};
const std::set<QString> kUnitControls{"edt_dpi", "rg_pix", "codepage"};

// Inclusive range: numbers(1, 4) gives "1" to "4", and from > to gives an empty list.
QStringList numbers(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i) items << QString::number(i);
    return items;
}

// at() throws std::out_of_range for a name without a list, so every column that becomes a
// QComboBox needs an entry here.
QStringList listItems(const QString& name) {
    static const std::map<QString, QStringList> lists{
        {"cb_codetype", numbers(0, 11)},
        {"cb_size", numbers(1, 500)},
        {"cb_align", {"居中", "左对齐", "右对齐"}},
        {"cb_showInfo", {"不显示内容", "内容在右侧", "内容在左侧"}},
        {"cb_pos", {"底部", "顶部"}},
        {"cb_print_freq", {"120", "90", "60", "50", "40", "30", "20", "10"}},
        {"cb_cols", numbers(1, 4)},
        {"cb_pic_type", {"JPG", "PNG"}},
        {"cb_a4_rows", numbers(1, 50)},
        {"cb_a4_cols", numbers(1, 50)},
        {"cb_printers", {"Label printer", "Office laser"}},
        {"cb_name", {"Arial", "DejaVu Sans", "黑体"}},
        {"cb_min_grade", {"A", "B", "C", "D"}}};
    return lists.at(name);
}

QWidget* makeControl(const QString& name, settings::StoredForm form) {
    // Checked first, so a flag or yes/no column becomes a check box whatever its prefix.
    if (form == settings::StoredForm::Flag || form == settings::StoredForm::YesNo) return new QCheckBox(name);
    if (name.startsWith("tb_")) {
        auto* trackBar = new QSlider(Qt::Horizontal);
        trackBar->setRange(0, 255);
        return trackBar;
    }
    if (name.startsWith("rg_")) return new print::RadioGroup(name, {"first", "second"}, 2);
    if (name == "label_logo" || name == "lb_xfile") return new QLabel;
    if (name == "codepage") return new CodePageBox;
    // cb_name is stored as text but still gets a list, whose items come from the table above.
    if (form == settings::StoredForm::Text && name != "cb_name") return new QLineEdit;
    auto* list = new QComboBox;
    list->addItems(listItems(name));
    return list;
}

}  // namespace

SyntheticWindows::SyntheticWindows()
    : main_(std::make_unique<QWidget>()),
      print_(std::make_unique<QWidget>()),
      unit_(std::make_unique<QWidget>()),
      memo_(new QPlainTextEdit("memo read from its file", main_.get())) {
    for (QWidget* window : {main_.get(), print_.get(), unit_.get()}) new QVBoxLayout(window);
    for (const settings::SettingsColumn& column : settings::settingsColumns()) {
        const QString name = controlName(column);
        // A name in both sets would go to the print window, since that set is tested first.
        QWidget* window = kPrintControls.count(name) ? print_.get()
                          : kUnitControls.count(name) ? unit_.get() : main_.get();
        addControl(window, name, static_cast<int>(column.form));
    }
    // The print window's own picture type list: not a setting.
    auto* decoy = new QComboBox(print_.get());
    decoy->setObjectName("cb_pic_type");
    decoy->addItems({"PNG", "JPG"});
    decoy->hide();
    // Applied before connectReactions, so loading the initial values records no reactions.
    applySettings(settings::Settings::initial(), windows());
    static_cast<QLabel*>(control("lb_xfile"))->setText("Excel 文件名");  // never loaded
    connectReactions();
}

void SyntheticWindows::addControl(QWidget* window, const QString& name, int form) {
    QWidget* control = makeControl(name, static_cast<settings::StoredForm>(form));
    control->setObjectName(name);
    control->setParent(window);
    window->layout()->addWidget(control);
}

void SyntheticWindows::connectReactions() {
    // Each control gets its own slot, which throws instead of recording when its name equals
    // failingReaction.
    const auto record = [this](QWidget* control) {
        return [this, control] {
            if (control->objectName() == failingReaction) throw std::runtime_error("not a number");
            reactions << control->objectName();
        };
    };
    for (QWidget* window : {main_.get(), print_.get(), unit_.get()}) {
        for (auto* c : window->findChildren<QCheckBox*>()) QObject::connect(c, &QCheckBox::toggled, c, record(c));
        for (auto* c : window->findChildren<QSlider*>()) QObject::connect(c, &QSlider::valueChanged, c, record(c));
        // Only line edits placed directly in the window are connected, not any nested inside
        // another control.
        for (auto* c : window->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            QObject::connect(c, &QLineEdit::textChanged, c, record(c));
        for (auto* c : window->findChildren<print::RadioGroup*>())
            QObject::connect(c, &print::RadioGroup::itemIndexChanged, c, record(c));
        // activated is emitted only for a user's choice, not for setCurrentIndex. Lists loaded or
        // changed by code therefore record nothing.
        for (auto* c : window->findChildren<QComboBox*>()) QObject::connect(c, &QComboBox::activated, c, record(c));
    }
    auto* start = static_cast<QLineEdit*>(control("edt_start"));
    // Connected after the recording slot, so edt_start both records its name and, with cb_autoadd
    // checked, copies its text into the memo.
    QObject::connect(start, &QLineEdit::textChanged, start, [this](const QString& text) {
        if (static_cast<QCheckBox*>(control("cb_autoadd"))->isChecked()) memo_->setPlainText(text);
    });
    auto* pix = control("rg_pix");
    QObject::connect(static_cast<print::RadioGroup*>(pix), &print::RadioGroup::itemIndexChanged,
                     pix, [this] {
                         // Captures edt_dpi as it stands when the unit reaction runs, so a test
                         // can tell whether the resolution was loaded before the unit choice.
                         dpiSeenByUnitReaction = static_cast<QLineEdit*>(control("edt_dpi"))->text();
                     });
}

QWidget* SyntheticWindows::control(const QString& name) const {
    // Column names notebits and exfile differ from their controls' names. The windows are searched
    // main, print, unit, and the first direct child found wins.
    const QString wanted = name == "notebits" ? "edt_notebits" : name == "exfile" ? "lb_xfile" : name;
    for (QWidget* window : {main_.get(), print_.get(), unit_.get()})
        if (auto* found = window->findChild<QWidget*>(wanted, Qt::FindDirectChildrenOnly)) return found;
    return nullptr;
}

QString SyntheticWindows::state(const QString& name) const { return controlState(control(name)); }

void SyntheticWindows::change(const QString& name) {
    QWidget* c = control(name);
    // Starts with the name so each control gets a distinct text. It holds quotes, a backslash, CR
    // LF and non-ASCII characters.
    const QString text = name + " 改\"值\" \\ 'x'\r\n第二行";
    if (auto* box = qobject_cast<QCheckBox*>(c)) box->setChecked(!box->isChecked());
    else if (auto* trackBar = qobject_cast<QSlider*>(c)) trackBar->setValue(trackBar->value() + 17);
    else if (auto* group = qobject_cast<print::RadioGroup*>(c)) group->setItemIndex(1 - group->itemIndex());
    else if (auto* list = qobject_cast<QComboBox*>(c)) list->setCurrentIndex(list->currentIndex() == 1 ? 0 : 1);
    else if (auto* edit = qobject_cast<QLineEdit*>(c)) edit->setText(text);
    else static_cast<QLabel*>(c)->setText(text);
}

}  // namespace tervona::app
