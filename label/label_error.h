#pragma once

#include <QString>
#include <stdexcept>

namespace tervona::label {

// An error that stops the current label command; what() is the operator's
// message in UTF-8, message() the same text for the message box.
class LabelError : public std::runtime_error {
public:
    explicit LabelError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace tervona::label
