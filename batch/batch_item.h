#pragma once

#include <QString>

namespace tervona::batch {

// What an item does to the note field: write its text, empty it, or leave the
// operator's note as it is.
struct NoteAction {
    enum class Kind { Set, Clear, Keep };
    Kind kind = Kind::Keep;
    QString text;  // only for Set

    static NoteAction set(QString text) { return {Kind::Set, std::move(text)}; }
    static NoteAction clear() { return {Kind::Clear, {}}; }
    static NoteAction keep() { return {}; }
    bool operator==(const NoteAction&) const = default;
};

// One unit of batch work.
struct BatchItem {
    QString content;      // replaces the whole content memo
    QString pictureName;  // file name without folder and extension; may be empty
    NoteAction noteAction;
    bool ticksNote = false;  // the serial source with its note choice also ticks cb_note
    int copies = 1;          // labels made of this item; 0 passes it over (a workbook's "份数")

    bool operator==(const BatchItem&) const = default;
};

// Replaces each of \ / : * ? < > | " and each control character (U+0000 to
// U+001F, U+007F: a NUL would cut the path, a line break the list of files
// written) by "_", one for one; nothing else changes.
QString NameVerify(const QString& name);

}  // namespace tervona::batch
