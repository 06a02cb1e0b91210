#pragma once

#include <QString>
#include <functional>

#include "batch/batch_source.h"

namespace tervona::batch {

// A start value split into the text that stays and the trailing digits that
// count up: at most 7 of them, every suffix up to that length being digits
// only once trimmed (so "ABC 12" has the run " 12").
struct SerialSplit {
    QString prefix;
    QString run;
    long long base = 0;  // the run as a number, blanks in front skipped
    bool checkDigit = false;  // a GS1 check digit of the run follows it

    int digits() const { return int(run.size()); }
};

SerialSplit splitSerial(const QString& startValue);

// A GS1 element string's split: the digits at the end of its last AI's
// value count up (at most 18), and when that AI ends in a check digit, the
// digits before it, the check digit made anew for each value. Throws
// LabelError when the start value is no valid element string or its last
// value ends in no digit.
SerialSplit splitGs1Serial(const QString& startValue);

// Value number t (0 for the first item): base + t, left-filled with "0" to the
// run's length, after the prefix (and its check digit when the split has
// one). A longer number is not cut.
QString serialValue(const SerialSplit& split, long long t);

// The serial's note choice as the window shows it when an item is made.
struct SerialNoteChoice {
    bool autoNote = false;  // cb_autonote
    long long noteBits = 10;  // edt_notebits
};

// Items from a start value (edt_start) and a quantity (edt_qty, 0 to 99999).
class SerialSource : public BatchSource {
public:
    // With `gs1` the start value is a GS1 element string (splitGs1Serial).
    SerialSource(QString startValue, int quantity, std::function<SerialNoteChoice()> noteChoice,
                 bool gs1 = false);

    // Throws LabelError "末尾0位不是纯数字，无法递增" when the value ends in no
    // digit, and one saying so when it is empty.
    std::optional<int> open() override;
    BatchItem item(int k) override;
    SourceIdentity identity() const override;
    void close() override {}

private:
    QString startValue_;
    int quantity_;
    std::function<SerialNoteChoice()> noteChoice_;
    bool gs1_;
    SerialSplit split_;
};

}  // namespace tervona::batch
