#pragma once

#include <QByteArray>
#include <QString>

namespace tervona::print {

// Hands `document` to the CUPS queue `printer` as one raw job, so that it
// reaches the printer byte for byte (a raw queue, or a socket://HOST:9100
// device). Returns the job's id once the queue holds the whole job. Throws
// label::LabelError naming the printer when the queue is gone or refuses the
// job; a job begun and then refused is cancelled, so nothing half-sent prints.
int sendRawJob(const QString& printer, const QByteArray& document);

}  // namespace tervona::print
