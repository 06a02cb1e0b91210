#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tervona::batch {

// The items of one run: a tick per item of the source, 1..count.
class ItemSelection {
public:
    // Every item ticked.
    explicit ItemSelection(int count = 0) : ticks_(std::size_t(count), true), chosen_(count) {}

    int count() const { return int(ticks_.size()); }
    int chosen() const { return chosen_; }
    bool contains(int k) const { return k >= 1 && k <= count() && ticks_[std::size_t(k - 1)]; }
    void set(int k, bool ticked);
    void setAll(bool ticked);
    // The first ticked item from k on, or count() + 1.
    int next(int k) const;

private:
    std::vector<bool> ticks_;
    int chosen_ = 0;
};

// An item range as the operator types it ("1-20,35,40-"), checked before the
// source is known, applied once its item count is.
class ItemRanges {
public:
    // Nothing, with the reason in `error`, for a part that is no number or
    // range ("abc"), an item 0, a range that runs backwards ("5-3") or an
    // empty part.
    static std::optional<ItemRanges> parse(const QString& text, QString* error);

    // The items of a source of `count`; a range that reaches beyond the last
    // item is cut there, with a line for each in `notes`.
    ItemSelection select(int count, QStringList* notes) const;
    // True for item k inside one of the ranges, whatever the source's count:
    // a choice among a few labels numbered up to the largest int.
    bool contains(int k) const;

private:
    struct Range {
        int first = 1;
        std::optional<int> last;  // nothing: to the last item
        QString text;             // as typed, for the notes
    };
    std::vector<Range> ranges_;
};

// The message of a run whose range holds none of the source's items.
QString noItemsChosenMessage(int count);

}  // namespace tervona::batch
