/*
 * ItemSelection holds one tick per item plus a count of ticked items, which set and setAll keep in
 * step. ItemRanges parses the operator's range text into first/last pairs before the source is
 * known. select later turns those pairs into an ItemSelection for a known count and notes each
 * range it cuts.
 */
#include "batch/item_selection.h"

#include <algorithm>
#include <limits>

namespace tervona::batch {
namespace {

// An item number: ASCII digits only, from 1; one too large for an int lies
// beyond any source's last item and is cut like any other.
std::optional<int> itemNumber(const QString& text) {
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // The text is all digits here, so only overflow makes toInt fail. For example, "99999999999"
    // becomes the largest int and is later cut by select.
    if (!ok) return std::numeric_limits<int>::max();
    // This rejects "0" as well as "000".
    if (value < 1) return std::nullopt;
    return value;
}

QString badPart(const QString& part) {
    return QStringLiteral("打印范围“%1”无效：请写成 1-20,35,40- 这样的序号或序号范围，序号从 1 开始，范围前小后大。")
        .arg(part);
}

}  // namespace

void ItemSelection::set(int k, bool ticked) {
    // An out-of-range k or an unchanged tick is ignored, so chosen_ moves only on a real change.
    if (k < 1 || k > count() || ticks_[std::size_t(k - 1)] == ticked) return;
    ticks_[std::size_t(k - 1)] = ticked;
    chosen_ += ticked ? 1 : -1;
}

void ItemSelection::setAll(bool ticked) {
    std::fill(ticks_.begin(), ticks_.end(), ticked);
    chosen_ = ticked ? count() : 0;
}

int ItemSelection::next(int k) const {
    for (k = std::max(k, 1); k <= count(); ++k)
        if (ticks_[std::size_t(k - 1)]) return k;
    return count() + 1;
}

std::optional<ItemRanges> ItemRanges::parse(const QString& text, QString* error) {
    ItemRanges parsed;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString part = raw.trimmed();
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        Range range{0, {}, part};
        // The text before the first dash is the start. "40-" leaves last empty, meaning to the
        // end. "5-3" fails the order check, and an empty part fails in itemNumber.
        const std::optional<int> first = itemNumber(dash < 0 ? part : part.left(dash).trimmed());
        bool ok = first.has_value();
        if (ok) range.first = *first;
        if (ok && dash < 0) range.last = *first;
        if (ok && dash >= 0) {
            const QString end = part.mid(dash + 1).trimmed();
            if (!end.isEmpty()) {
                // An end holding another dash, as in "3-5-7", is not all digits and is refused.
                range.last = itemNumber(end);
                ok = range.last && *range.last >= *first;
            }
        }
        if (!ok) {
            if (error) *error = badPart(part);
            return std::nullopt;
        }
        parsed.ranges_.push_back(range);
    }
    return parsed;
}

ItemSelection ItemRanges::select(int count, QStringList* notes) const {
    ItemSelection selection(count);
    // Starts from an empty selection, because the constructor ticks every item.
    selection.setAll(false);
    for (const Range& range : ranges_) {
        const int last = range.last.value_or(count);
        // For example, with count 30, "25-40" adds a note and ticks items 25 to 30, while "40-"
        // adds a note and ticks nothing.
        if ((range.first > count || range.last.value_or(0) > count) && notes)
            *notes << QStringLiteral("打印范围“%1”超出最后一项（第 %2 项），已截到第 %2 项。").arg(range.text).arg(count);
        // k never passes the end: the last item may be the largest int.
        for (int k = range.first, end = std::min(last, count); k <= end; ++k) {
            selection.set(k, true);
            if (k == end) break;
        }
    }
    return selection;
}

bool ItemRanges::contains(int k) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [k](const Range& range) {
        // An open-ended range contains every k from its start onward.
        return k >= range.first && (!range.last || k <= *range.last);
    });
}

QString noItemsChosenMessage(int count) {
    return QStringLiteral("打印范围内没有可生成的项目（共 %1 项），未生成任何二维码。").arg(count);
}

}  // namespace tervona::batch
