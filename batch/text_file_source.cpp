#include "batch/text_file_source.h"

#include <QFile>
#include <QFileInfo>

#include "batch/batch_error.h"
#include "batch/text_lines.h"

namespace tervona::batch {

QString readTextFile(const QString& path, const TextDecoder& decode) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BatchError(QStringLiteral("无法读取文件：%1\r%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw BatchError(QStringLiteral("无法读取文件：%1\r%2").arg(path, file.errorString()));
    return decode(bytes);
}

TextFileSource::TextFileSource(QString contentPath, QString notesPath,
                               std::function<bool()> nameFromNote, TextDecoder decode)
    : contentPath_(std::move(contentPath)),
      notesPath_(std::move(notesPath)),
      nameFromNote_(std::move(nameFromNote)),
      decode_(std::move(decode)) {}

std::optional<int> TextFileSource::open() {
    contents_ = splitLines(readTextFile(contentPath_, decode_));
    notes_.clear();
    if (!notesPath_.isEmpty() && QFileInfo(notesPath_).isFile())
        notes_ = splitLines(readTextFile(notesPath_, decode_));
    if (contents_.isEmpty()) return std::nullopt;
    return int(contents_.size());
}

BatchItem TextFileSource::item(int k) {
    BatchItem item;
    item.content = contents_.at(k - 1);
    item.pictureName = QString::number(k);
    if (notes_.isEmpty()) return item;  // the operator's note stays
    if (k > notes_.size()) {
        item.noteAction = NoteAction::clear();
        return item;
    }
    const QString& note = notes_.at(k - 1);
    item.noteAction = NoteAction::set(note);
    if (nameFromNote_ && nameFromNote_()) item.pictureName = NameVerify(note);
    return item;
}

void TextFileSource::close() {
    contents_.clear();
    notes_.clear();
}

}  // namespace tervona::batch
