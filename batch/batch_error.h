#pragma once

#include <QString>
#include <stdexcept>

#include "label/operator_dialogs.h"

namespace tervona::batch {

// Ends a batch run; the shell shows message() once, in a box of kind icon().
class BatchError : public std::runtime_error {
public:
    using Icon = label::OperatorDialogs::Icon;

    explicit BatchError(const QString& message, Icon icon = Icon::Error)
        : std::runtime_error(message.toStdString()), message_(message), icon_(icon) {}
    const QString& message() const { return message_; }
    Icon icon() const { return icon_; }

private:
    QString message_;
    Icon icon_;
};

}  // namespace tervona::batch
