#include "print/cups/raw_job.h"

#include <cups/cups.h>

#include "print/cups/cups_destinations.h"
#include "print/cups/job_failure.h"

namespace tervona::print {
namespace {

// Why the queue did not take the job: gone, or its own reason.
label::LabelError refused(const QString& printer) {
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND || !cupsPrinterPage(printer))
        return printerGone(printer);
    return printJobFailed(printer, reason);
}

}  // namespace

int sendRawJob(const QString& printer, const QByteArray& document) {
    // An empty name would reach CUPS's default printer instead of none.
    if (printer.isEmpty()) throw printerGone(printer);
    const QByteArray name = printer.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "Tervona", 0, nullptr);
    if (job == 0) throw refused(printer);
    const bool sent =
        cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "Tervona", CUPS_FORMAT_RAW, 1) ==
            HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.constData(), size_t(document.size())) ==
            HTTP_STATUS_CONTINUE &&
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (sent) return job;
    const label::LabelError error = refused(printer);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    throw error;
}

}  // namespace tervona::print
