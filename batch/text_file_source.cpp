#include "batch/text_file_source.h"

#include <QFileInfo>
#include <limits>

#include "batch/batch_error.h"
#include "settings/text_file.h"

namespace tervona::batch {
namespace {

settings::TextLines readTextLines(const QString& path, const settings::TextCodec& codec) {
    QByteArray bytes;
    try {
        bytes = settings::readFileBytes(path, settings::kTextFileLimitBytes);
    } catch (const settings::TextFileError& error) {
        throw BatchError(QString::fromUtf8(error.what()));
    }
    settings::TextLines lines(std::move(bytes), codec);
    // Items are counted in int, as the window's progress bar counts them.
    if (lines.size() > std::numeric_limits<int>::max())
        throw BatchError(QStringLiteral("文件行数过多：%1").arg(path));
    return lines;
}

}  // namespace

TextFileSource::TextFileSource(QString contentPath, QString notesPath,
                               std::function<bool()> nameFromNote, settings::TextCodec codec)
    : contentPath_(std::move(contentPath)),
      notesPath_(std::move(notesPath)),
      nameFromNote_(std::move(nameFromNote)),
      codec_(std::move(codec)) {}

std::optional<int> TextFileSource::open() {
    contents_.emplace(readTextLines(contentPath_, codec_));
    notes_.reset();
    if (!notesPath_.isEmpty() && QFileInfo::exists(notesPath_)) notes_.emplace(readTextLines(notesPath_, codec_));
    if (contents_->size() == 0) return std::nullopt;
    return int(contents_->size());
}

BatchItem TextFileSource::item(int k) {
    BatchItem item;
    item.content = contents_->at(k - 1);
    item.pictureName = QString::number(k);
    if (!notes_ || notes_->size() == 0) return item;  // the operator's note stays
    if (k > notes_->size()) {
        item.noteAction = NoteAction::clear();
        return item;
    }
    const QString note = notes_->at(k - 1);
    item.noteAction = NoteAction::set(note);
    if (nameFromNote_ && nameFromNote_()) item.pictureName = NameVerify(note);
    return item;
}

void TextFileSource::close() {
    contents_.reset();
    notes_.reset();
}

}  // namespace tervona::batch
