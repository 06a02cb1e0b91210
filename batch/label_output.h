#pragma once

#include <QImage>
#include <QString>

#include "label/label_settings.h"

namespace tervona::batch {

// One composed label on its way out of a run.
struct OutputLabel {
    const QImage& image;
    int itemNumber = 0;        // k, from 1
    QString picturePath;       // output folder + picture name, no extension
    label::PictureType type = label::PictureType::Png;  // cb_pic_type when it was made
    bool lastItem = false;
};

// Where a run's composed labels go: label files, the cells of A4 sheet
// pictures, or the printer. Labels arrive in item order on the run's thread.
class LabelOutput {
public:
    virtual ~LabelOutput() = default;

    // Before the output folder is asked for, once the labels' width is known:
    // a stage that places labels on sheets sizes them here, and throws when
    // the run cannot place its labels. Label files need nothing.
    virtual void prepare(int /*pictureWidthPx*/) {}

    // Takes the label (copying what it keeps: the picture is reused for the
    // next item). Throws OutputError when an earlier label failed to go out.
    virtual void put(const OutputLabel& label) = 0;
    // Returns when every label put is out; throws OutputError for a failure.
    // Also called when a later label could not be made: those before it go out.
    virtual void finish() = 0;
    // After the stage itself failed: labels not yet out are dropped, nothing
    // more is written. Returns when the stage has stopped.
    virtual void abandon() = 0;
};

}  // namespace tervona::batch
