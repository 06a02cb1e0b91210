/*
 * Turns a start value into a run of counted values. A split separates the text that stays from the
 * trailing digits that count, and serialValue() rebuilds value t from that split. open() must be
 * called before item(), since it sets split_, and it rejects values that cannot count.
 */
#include "batch/serial_source.h"

#include "encode/gs1_ai_table.h"
#include "label/label_error.h"
#include "label/label_geometry.h"
#include "label/symbol_encoding.h"

namespace tervona::batch {
namespace {

// The counting part never takes more characters than this from the end.
constexpr int kMaxRunLength = 7;
// A GS1 value's digits count as one number, which a long long holds.
constexpr int kMaxGs1RunLength = 18;

}  // namespace

SerialSplit splitSerial(const QString& startValue) {
    int k = 0;
    // k grows while the last k+1 characters pass isDigitsOnly. For example, "A0001" gives k 4,
    // prefix "A", run "0001" and base 1.
    while (k < kMaxRunLength && k < startValue.size() && label::isDigitsOnly(startValue.right(k + 1)))
        ++k;
    SerialSplit split;
    split.prefix = startValue.left(startValue.size() - k);
    split.run = startValue.right(k);
    split.base = split.run.trimmed().toLongLong();  // at most 7 digits: always fits
    return split;
}

SerialSplit splitGs1Serial(const QString& startValue) {
    encode::Gs1ElementString element;
    try {
        element = label::checkedGs1(startValue);
    } catch (const label::LabelError& error) {
        // The message is rethrown with a prefix that names the start value.
        throw label::LabelError(QStringLiteral("起始编号的 ") + error.message());
    }
    const encode::Gs1Field& last = element.fields.back();
    int aiLength = 0;
    // The rule of the last AI decides whether the value's final character is a check digit, which
    // then stays out of the counting.
    const bool checkDigit = encode::findGs1Ai(last.ai, aiLength)->first.check == encode::Gs1Check::CheckDigit;
    const QString value = QString::fromStdString(last.value);
    const QString counted = checkDigit ? value.left(value.size() - 1) : value;
    int k = 0;
    while (k < kMaxGs1RunLength && k < counted.size() && counted.at(counted.size() - 1 - k).isDigit()) ++k;
    if (k == 0)
        throw label::LabelError(QStringLiteral("起始编号最后一个应用标识符 (%1) 的数据末尾不是数字，无法递增")
                                    .arg(QString::fromStdString(last.ai)));
    // The whole text is the digital link when there is one, else the human-readable form. It must
    // end with the value so that the run can be cut from its end.
    const QString whole = QString::fromStdString(element.digitalLink.empty() ? element.humanReadable() : element.digitalLink);
    if (!whole.endsWith(value))
        throw label::LabelError(QStringLiteral("起始编号的 GS1 数字链接网址要以最后一个应用标识符 (%1) 的数据结尾，才能递增")
                                    .arg(QString::fromStdString(last.ai)));
    SerialSplit split;
    split.checkDigit = checkDigit;
    split.run = counted.right(k);
    // The prefix is the whole text minus the run and any check digit. For example, a counted
    // "ABC123" gives k 3, and the prefix keeps all but the last 3 characters (4 with a check
    // digit).
    split.prefix = whole.left(whole.size() - k - (checkDigit ? 1 : 0));
    split.base = split.run.toLongLong();
    return split;
}

QString serialValue(const SerialSplit& split, long long t) {
    // With base 1, a 4-digit run and t 2, the run is "0003".
    const QString run = QString::number(split.base + t).rightJustified(split.digits(), QLatin1Char('0'));
    if (!split.checkDigit) return split.prefix + run;
    // The check digit is computed over the new run string and appended after it.
    return split.prefix + run + QString::number(encode::gs1CheckDigit(run.toStdString()));
}

SerialSource::SerialSource(QString startValue, int quantity,
                           std::function<SerialNoteChoice()> noteChoice, bool gs1)
    : startValue_(std::move(startValue)), quantity_(quantity), noteChoice_(std::move(noteChoice)), gs1_(gs1) {}

std::optional<int> SerialSource::open() {
    if (startValue_.isEmpty())
        throw label::LabelError(QStringLiteral("起始编号是空的，无法递增：请先填写起始编号（末尾是数字，例如 A0001）。"));
    if (gs1_) {
        split_ = splitGs1Serial(startValue_);
        return quantity_;
    }
    split_ = splitSerial(startValue_);
    // A value with no trailing digits leaves the run empty, which this rejects with 0 in its
    // message.
    if (!label::isDigitsOnly(split_.run))
        throw label::LabelError(QStringLiteral("末尾%1位不是纯数字，无法递增").arg(split_.digits()));
    return quantity_;
}

SourceIdentity SerialSource::identity() const {
    return {QStringLiteral("serial"), QStringLiteral("%1,%2").arg(startValue_).arg(quantity_)};
}

BatchItem SerialSource::item(int k) {
    BatchItem item;
    // Items number from 1, so item k is value k - 1.
    item.content = serialValue(split_, k - 1);
    item.pictureName = NameVerify(item.content);
    // The choice is asked for each item, so a change made during the run applies from the next
    // item.
    const SerialNoteChoice choice = noteChoice_ ? noteChoice_() : SerialNoteChoice{};
    if (choice.autoNote) {
        item.ticksNote = true;
        // A negative count gives an empty note; a count at least the content's length gives the
        // whole content. For example, "A0003" with 3 gives "003".
        const long long bits = std::max(0LL, choice.noteBits);
        item.noteAction = NoteAction::set(bits < item.content.size() ? item.content.right(qsizetype(bits))
                                                                     : item.content);
    }
    return item;
}

}  // namespace tervona::batch
