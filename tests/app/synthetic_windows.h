#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "app/settings_binding.h"

class QPlainTextEdit;

namespace tervona::app {

// Three bare windows holding one control of the right kind per setting (track
// bars, lists, radio groups, edits, captions, check boxes), spread over the
// main, print settings and size unit windows as in the program, plus the print
// window's hidden list of the same name as the main window's picture type list.
// Every reaction is recorded by control name; lists record only the operator's
// choice, like the program's windows.
class SyntheticWindows {
public:
    SyntheticWindows();

    SettingsWindows windows() const { return {main_.get(), print_.get(), unit_.get()}; }
    QWidget* control(const QString& name) const;
    // The control's visible state: "checked"/"unchecked", a track bar's
    // position, "item N" of a radio group, "N:text" of a list, or the text.
    QString state(const QString& name) const;
    // Changes the control to a value unlike any it had, as the operator would.
    void change(const QString& name);

    QWidget* printWindow() const { return print_.get(); }
    QPlainTextEdit* memo() const { return memo_; }
    QStringList reactions;
    // Also recorded: "edt_start with cb_autoadd checked" replaces the memo, and
    // "rg_pix" notes the resolution text it saw.
    QString dpiSeenByUnitReaction;
    // The reaction of this control throws, as a conversion failing inside it would.
    QString failingReaction;

private:
    void addControl(QWidget* window, const QString& name, int form);
    void connectReactions();

    std::unique_ptr<QWidget> main_, print_, unit_;
    QPlainTextEdit* memo_;
};

}  // namespace tervona::app
