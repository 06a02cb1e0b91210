#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "batch/batch_source.h"
#include "batch/text_decoder.h"

namespace tervona::batch {

// Items from a content file (one content per line, lb_tfile) and an optional
// notes file (line k is the note of item k, lb_tfile_t). Pictures are named
// 1, 2, ... or, with cb_name_code ticked, after their note line.
class TextFileSource : public BatchSource {
public:
    TextFileSource(QString contentPath, QString notesPath, std::function<bool()> nameFromNote,
                   TextDecoder decode);

    // Reads both files whole; nothing (end silently) when the content file has
    // no lines. A notes file that does not exist counts as one without lines.
    std::optional<int> open() override;
    BatchItem item(int k) override;
    void close() override;

private:
    QString contentPath_;
    QString notesPath_;
    std::function<bool()> nameFromNote_;
    TextDecoder decode_;
    QStringList contents_;
    QStringList notes_;
};

}  // namespace tervona::batch
