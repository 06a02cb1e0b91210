#pragma once

#include <QString>
#include <stdexcept>

#include "label/operator_dialogs.h"

namespace tervona::label {

// The one error a command or a run stops with: what() is the operator's
// message in UTF-8, message() the same text for the message box, shown once
// in a box of kind icon(). kind() tells apart the few failures the run
// treats differently; everything else about a failure is in its message.
class LabelError : public std::runtime_error {
public:
    using Icon = OperatorDialogs::Icon;

    enum class Kind {
        // The label, the command or the run could not be made as set. A run
        // names the item it was making when the message does not.
        Refused,
        // A label was made but could not be written or printed: the output
        // has stopped, and nothing after that label goes out.
        Output,
        // A label read back did not pass its check: the message names the
        // item already, and the labels before it still go out.
        Check,
    };

    explicit LabelError(const QString& message, Kind kind = Kind::Refused, Icon icon = Icon::Error)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind), icon_(icon) {}
    LabelError(const QString& message, Icon icon) : LabelError(message, Kind::Refused, icon) {}

    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }
    Icon icon() const { return icon_; }

private:
    QString message_;
    Kind kind_;
    Icon icon_;
};

}  // namespace tervona::label
