#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "label/label_composer.h"
#include "label/label_settings.h"

namespace tervona::label {

// Reads a label back before it goes out; throws (LabelError of kind Check)
// to keep it and every later label back. Holds its own copies of what it needs, so it
// may run on another thread than the one that made the label.
using LabelCheck = std::function<void(const QImage& picture)>;

// One composed label on its way out of a run.
struct OutputLabel {
    const QImage& image;
    int itemNumber = 0;        // k, from 1
    QString picturePath;       // output folder + picture name, no extension
    PictureType type = PictureType::Png;  // cb_pic_type when it was made
    bool lastItem = false;
    LabelCheck check = {};  // only for a stage that takesChecks()
    // What the picture was composed from, for a stage that composes it again
    // (a printer's page at its dots); the run always gives it.
    const ComposedLabel* composed = nullptr;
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

    // True for a stage that runs each label's check itself (off the run's
    // thread, beside its other work on the label); the maker of the labels
    // checks them before put() for any other.
    virtual bool takesChecks() const { return false; }

    // Takes the label (copying what it keeps: the picture is reused for the
    // next item). Throws LabelError of kind Output when an earlier label
    // failed to go out, and the check's own error when an earlier label's
    // check failed.
    virtual void put(const OutputLabel& label) = 0;
    // Returns when every label put is out; throws kind Output for a failure,
    // or a check's error (once: the labels before that one are out, none after).
    // Also called when a later label could not be made: those before it go out.
    virtual void finish() = 0;
    // After the stage itself failed: labels not yet out are dropped, nothing
    // more is written. Returns when the stage has stopped.
    virtual void abandon() = 0;
};

}  // namespace tervona::label
