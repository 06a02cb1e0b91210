#include "batch/serial_source.h"

#include "label/label_error.h"
#include "label/label_geometry.h"

namespace tervona::batch {
namespace {

// The counting part never takes more characters than this from the end.
constexpr int kMaxRunLength = 7;

}  // namespace

SerialSplit splitSerial(const QString& startValue) {
    int k = 0;
    while (k < kMaxRunLength && k < startValue.size() && label::isDigitsOnly(startValue.right(k + 1)))
        ++k;
    SerialSplit split;
    split.prefix = startValue.left(startValue.size() - k);
    split.run = startValue.right(k);
    split.base = split.run.trimmed().toLongLong();  // at most 7 digits: always fits
    return split;
}

QString serialValue(const SerialSplit& split, long long t) {
    return split.prefix + QString::number(split.base + t).rightJustified(split.digits(), QLatin1Char('0'));
}

SerialSource::SerialSource(QString startValue, int quantity,
                           std::function<SerialNoteChoice()> noteChoice)
    : startValue_(std::move(startValue)), quantity_(quantity), noteChoice_(std::move(noteChoice)) {}

std::optional<int> SerialSource::open() {
    if (startValue_.isEmpty())
        throw label::LabelError(QStringLiteral("起始编号是空的，无法递增：请先填写起始编号（末尾是数字，例如 A0001）。"));
    split_ = splitSerial(startValue_);
    if (!label::isDigitsOnly(split_.run))
        throw label::LabelError(QStringLiteral("末尾%1位不是纯数字，无法递增").arg(split_.digits()));
    return quantity_;
}

SourceIdentity SerialSource::identity() const {
    return {QStringLiteral("serial"), QStringLiteral("%1,%2").arg(startValue_).arg(quantity_)};
}

BatchItem SerialSource::item(int k) {
    BatchItem item;
    item.content = serialValue(split_, k - 1);
    item.pictureName = NameVerify(item.content);
    const SerialNoteChoice choice = noteChoice_ ? noteChoice_() : SerialNoteChoice{};
    if (choice.autoNote) {
        item.ticksNote = true;
        const long long bits = std::max(0LL, choice.noteBits);
        item.noteAction = NoteAction::set(bits < item.content.size() ? item.content.right(qsizetype(bits))
                                                                     : item.content);
    }
    return item;
}

}  // namespace tervona::batch
