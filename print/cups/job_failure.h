#pragma once

#include <QString>

#include "label/label_error.h"

namespace tervona::print {

// A job the printer did not take: the run stops, naming the printer, with
// the print system's own reason after it when there is one.
label::LabelError printJobFailed(const QString& printer, const QString& reason = QString());

// A printer the print system no longer has.
label::LabelError printerGone(const QString& printer);

}  // namespace tervona::print
