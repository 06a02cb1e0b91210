#pragma once

class QLineEdit;

namespace tervona::print {

// The operator types at most `limit` characters into `edit`. Unlike
// QLineEdit's maxLength, which would also cut a longer stored text when the
// settings load puts it in (and so change the label), this limits typing only.
// Such a longer text can still be shortened: an edit may not grow past the
// limit, or past the text it had.
void limitTyping(QLineEdit* edit, int limit);

}  // namespace tervona::print
