#pragma once

#include <QString>
#include <functional>

#include "label/label_composer.h"

namespace tervona::label {
class LabelOutput;
}

namespace tervona::batch {

// The picture size of a run's labels: phase 1 of the geometry, with the note
// measured when the settings show one (refills and corrects the size fields).
label::LabelGeometry batchPictureSize(label::LabelSettings& settings);

// Makes the labels of a run: composes each from the settings it is given,
// refuses one that could not be made, and hands it to the output stage. Its
// picture is painted over for the next item, so a run reuses one picture.
class ItemLabelMaker {
public:
    // Runs on each composed label before it reaches the output, or for an
    // output that takesChecks() on a copy of the label that the output checks
    // before it goes out; throws to keep it back (verification).
    using Check = std::function<void(int k, const QString& content, const label::ComposedLabel& label,
                                     const label::LabelSettings& settings)>;

    explicit ItemLabelMaker(label::LabelOutput& output, Check check = {})
        : output_(output), check_(std::move(check)) {}

    // Throws label::LabelError (no symbol: the content was refused) or
    // encode::ContentTooLong before anything reaches the output, and the
    // output stage's LabelError (kind Output, or Check for an earlier label).
    // The label stays readable until the next call (the window shows it); its
    // settings hold the fields it refilled.
    const label::ComposedLabel& make(int k, const QString& content, const label::LabelSettings& settings,
                                     const label::LabelGeometry& pictureSize, int noteGapPx,
                                     const QString& picturePath, bool lastItem);

    // The label made last (empty before the first).
    const label::ComposedLabel& last() const { return label_; }

private:
    label::LabelOutput& output_;
    Check check_;
    label::ComposedLabel label_;
};

}  // namespace tervona::batch
