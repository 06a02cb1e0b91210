#pragma once

#include <QObject>

namespace tervona::app {

class BatchPanel;
class ContentPanel;
class NoteFontPanel;

// The serial source's start value and its "备注" choice reach into the content
// memo and the note line.
class SerialReactions : public QObject {
    Q_OBJECT
public:
    SerialReactions(BatchPanel& batch, ContentPanel& content, NoteFontPanel& note,
                    QObject* parent = nullptr);

    // Shows the start value's length; with the serial source on, the start
    // value becomes the content and, with "备注" ticked, the note.
    void edt_startChange();
    // With the serial source and "备注" ticked: the note keeps the last
    // edt_notebits characters of the content.
    void cb_autonoteClick();

private:
    BatchPanel& batch_;
    ContentPanel& content_;
    NoteFontPanel& note_;
};

}  // namespace tervona::app
