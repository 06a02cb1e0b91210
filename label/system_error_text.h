#pragma once

#include <QString>
#include <exception>

namespace tervona::label {

// What a failed file operation means for the operator: a Chinese sentence
// saying what happened and what to do, then the system's own text (for
// support), on two lines separated by CR.
QString systemErrorText(int error);

// The operator's text for an exception that carries no message of ours: a
// Chinese sentence for running out of memory, else what() as it is.
QString exceptionText(const std::exception& error);

}  // namespace tervona::label
