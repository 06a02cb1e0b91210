#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "batch/batch_source.h"
#include "settings/text_codec.h"
#include "settings/text_lines.h"

namespace tervona::batch {

// Items from a content file (one content per line, lb_tfile) and an optional
// notes file (line k is the note of item k, lb_tfile_t). Pictures are named
// 1, 2, ... or, with cb_name_code ticked, after their note line.
class TextFileSource : public BatchSource {
public:
    TextFileSource(QString contentPath, QString notesPath, std::function<bool()> nameFromNote,
                   settings::TextCodec codec);

    // Reads both files whole, as they are now, and decodes a line when its
    // item is made; nothing (end silently) when the content file has no lines.
    // A notes file that does not exist counts as one without lines.
    std::optional<int> open() override;
    BatchItem item(int k) override;
    SourceIdentity identity() const override;
    void close() override;

private:
    QString contentPath_;
    QString notesPath_;
    std::function<bool()> nameFromNote_;
    settings::TextCodec codec_;
    std::optional<settings::TextLines> contents_;
    std::optional<settings::TextLines> notes_;
};

}  // namespace tervona::batch
