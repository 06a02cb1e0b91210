/*
 * Keeps the content memo and the note line in step with the serial source's start value and its
 * note choice. The constructor connects the start field and the note box to the two handlers.
 */
#include "app/serial_reactions.h"

#include "batch/source_rule.h"

#include "app/number_field.h"
#include "app/panels/batch_panel.h"
#include "app/panels/content_panel.h"
#include "app/panels/note_font_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tervona::app {

namespace {

constexpr qsizetype kLongStartValue = 100;
constexpr qsizetype kLongStartNoteLength = 10;

}  // namespace

SerialReactions::SerialReactions(BatchPanel& batch, ContentPanel& content, NoteFontPanel& note,
                                 QObject* parent)
    : QObject(parent), batch_(batch), content_(content), note_(note) {
    connect(batch_.edt_start, &QLineEdit::textChanged, this, &SerialReactions::edt_startChange);
    connect(batch_.cb_autonote, &QCheckBox::toggled, this, &SerialReactions::cb_autonoteClick);
}

// The length label is updated even with the serial source off. With it on and the note ticked, a
// start value of 120 characters puts its last 10 into the note, while a value of exactly 100 goes
// in whole.
void SerialReactions::edt_startChange() {
    const QString start = batch_.edt_start->text();
    batch_.lb_long->setText(QString::number(start.size()));
    if (!batch_.cb_autoadd->isChecked()) return;
    content_.Memo1->setPlainText(start);
    if (!batch_.cb_autonote->isChecked()) return;
    note_.cb_note->setChecked(true);
    note_.edt_note->setText(start.size() > kLongStartValue ? start.right(kLongStartNoteLength)
                                                           : start);
}

// The note first takes the start value, and then the last `bits` characters of the content if the
// content is longer. For example, with bits 6 and content "ABC123456", the note becomes "123456".
void SerialReactions::cb_autonoteClick() {
    if (!batch_.cb_autoadd->isChecked() || !batch_.cb_autonote->isChecked()) return;
    note_.cb_note->setChecked(true);
    note_.edt_note->setText(batch_.edt_start->text());
    // An emptied field counts as the value it is refilled with, not as an error.
    const long long bits = numberOr(batch_.edt_notebits, batch::kRefilledCount);
    const QString content = content_.Memo1->toPlainText();
    if (content.size() > bits) note_.edt_note->setText(content.right(bits));
}

}  // namespace tervona::app
