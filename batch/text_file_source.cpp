/*
 * Serves batch items from a content file and an optional notes file. open reads both files whole
 * into TextLines, item turns line k (counted from 1) of each into an item's content, picture name
 * and note action, and close drops the lines again. item may only be called between open and
 * close, because it dereferences the lines that open read. Read errors and line counts beyond int
 * become LabelError, with a message naming the file.
 */
#include "batch/text_file_source.h"

#include <limits>
#include <new>

#include "label/label_error.h"
#include "settings/text_file.h"

namespace tervona::batch {
namespace {

// The lines of the file at `path`; nothing when `mayBeMissing` and no file is there.
std::optional<settings::TextLines> readTextLines(const QString& path, const settings::TextCodec& codec,
                                                 bool mayBeMissing = false) {
    QByteArray bytes;
    try {
        bytes = settings::readFileBytes(path, settings::kTextFileLimitBytes);
    } catch (const encode::FileError& error) {
        // Only the notes file may be absent; a missing content file, or any other read failure, is
        // raised as an error.
        if (mayBeMissing && error.missing()) return std::nullopt;
        throw label::LabelError(QString::fromUtf8(error.what()));
    }
    settings::TextLines lines(std::move(bytes), codec);
    // Items are counted in int, as the window's progress bar counts them.
    if (lines.size() > std::numeric_limits<int>::max())
        throw label::LabelError(QStringLiteral("文件行数过多：%1").arg(path));
    return lines;
}

// Line k as text; a line of hundreds of megabytes may not fit in memory.
QString lineAt(settings::TextLines& lines, int k, const QString& path) {
    try {
        return lines.at(k - 1);
    } catch (const std::bad_alloc&) {
        throw label::LabelError(QStringLiteral("内存不足，无法读取文件“%1”的第 %2 行。").arg(path).arg(k));
    }
}

}  // namespace

TextFileSource::TextFileSource(QString contentPath, QString notesPath,
                               std::function<bool()> nameFromNote, settings::TextCodec codec)
    : contentPath_(std::move(contentPath)),
      notesPath_(std::move(notesPath)),
      nameFromNote_(std::move(nameFromNote)),
      codec_(std::move(codec)) {}

SourceIdentity TextFileSource::identity() const {
    QString files = fileIdentity(contentPath_);
    // notes_ is set only once open has found the notes file, so a missing or unread notes file
    // leaves the identity at the content file alone.
    if (notes_) files += QLatin1Char(';') + fileIdentity(notesPath_);
    return {QStringLiteral("text"), files};
}

std::optional<int> TextFileSource::open() {
    contents_ = readTextLines(contentPath_, codec_);
    // Cleared first so that notes read by an earlier open do not survive when the notes path is
    // now empty.
    notes_.reset();
    if (!notesPath_.isEmpty()) notes_ = readTextLines(notesPath_, codec_, true);
    // A content file with no lines gives nothing, so the run ends without any items.
    if (contents_->size() == 0) return std::nullopt;
    return int(contents_->size());
}

BatchItem TextFileSource::item(int k) {
    BatchItem item;
    item.content = lineAt(*contents_, k, contentPath_);
    item.pictureName = QString::number(k);
    if (!notes_ || notes_->size() == 0) return item;  // the operator's note stays
    // When the content has more lines than the notes, each item past the last note line clears the
    // note; for example, item 5 with a 4-line notes file.
    if (k > notes_->size()) {
        item.noteAction = NoteAction::clear();
        return item;
    }
    const QString note = lineAt(*notes_, k, notesPath_);
    item.noteAction = NoteAction::set(note);
    // The tick is asked anew for each item; when it is set, the note passed through NameVerify
    // names the picture instead of k.
    if (nameFromNote_ && nameFromNote_()) item.pictureName = NameVerify(note);
    return item;
}

void TextFileSource::close() {
    contents_.reset();
    notes_.reset();
}

}  // namespace tervona::batch
