#pragma once

#include <QByteArray>
#include <QString>

#include "settings/text_codec.h"

namespace tervona::settings {

// The lines of a text file, kept as the file's bytes and decoded one line at a
// time: a file of a hundred thousand lines costs its bytes, not a string per
// line. The encoding is decided once for the whole file
// (encode::textEncodingOf). Lines end at CR LF, at a lone LF or at a lone CR
// (16-bit ones in UTF-16); a break at the very end adds no empty line; lines
// are not trimmed; a file without bytes after its byte order mark has no lines.
class TextLines {
public:
    // Throws std::invalid_argument when the file needs a legacy code page that
    // is unknown to the system, so that it fails here and not at some line.
    TextLines(QByteArray bytes, TextCodec codec);

    qsizetype size() const { return count_; }

    // Line `index`, counted from 0; `index` must be below size(). Cheapest in
    // order: each call goes on from the end of the line asked for before.
    QString at(qsizetype index);

private:
    struct Line {
        qsizetype begin;
        qsizetype end;   // where its break starts
        qsizetype next;  // where the next line starts
    };
    Line lineFrom(qsizetype begin) const;
    char16_t unitAt(qsizetype offset) const;

    QByteArray bytes_;
    TextCodec codec_;
    encode::TextEncoding encoding_;
    qsizetype unitSize_;
    qsizetype count_ = 0;
    // The line after the one the last call asked for, and where it starts.
    qsizetype cursorIndex_ = 0;
    qsizetype cursorOffset_;
};

}  // namespace tervona::settings
