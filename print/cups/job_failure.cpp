/*
 * Builds the operator's stop messages for a print run as label::LabelError values, each naming the
 * printer.
 */
#include "print/cups/job_failure.h"

namespace tervona::print {

label::LabelError printJobFailed(const QString& printer, const QString& reason) {
    QString message = QStringLiteral("打印机“%1”打印失败，打印已停止。").arg(printer);
    // The reason goes on its own line, after a carriage return.
    if (!reason.isEmpty()) message += QStringLiteral("\r") + reason;
    return label::LabelError(message);
}

label::LabelError printerGone(const QString& printer) {
    return label::LabelError(QStringLiteral("找不到打印机“%1”，打印已停止。").arg(printer));
}

}  // namespace tervona::print
