#include "print/cups/cups_destinations.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>

namespace tervona::print {
namespace {

// A printer reporting a resolution outside this range is not believed.
constexpr int kLowestDpi = 72;
constexpr int kHighestDpi = 4800;
// A default media wider than this (in hundredths of a millimetre, the
// printer's 16-bit paper field) is not believed.
constexpr int kMaxMediaWidthHundredths = 327670;

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// The across-the-paper resolution of the attribute's first value, in dots per
// inch; 0 when there is none.
int dpiOf(ipp_attribute_t* attribute) {
    if (attribute == nullptr || ippGetValueTag(attribute) != IPP_TAG_RESOLUTION) return 0;
    int down = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int across = ippGetResolution(attribute, 0, &down, &units);
    if (across <= 0 || across > kHighestDpi) return 0;
    return units == IPP_RES_PER_CM ? (across * 254 + 50) / 100 : across;
}

// The width of the queue's default media in hundredths of a millimetre, from
// media-col-default, else from the size media-default names (CUPS gives a
// PPD's default page size as both); 0 when it names none.
int defaultMediaWidth(cups_dest_t* dest, cups_dinfo_t* info) {
    if (ipp_attribute_t* col = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-col")) {
        ipp_attribute_t* size =
            ippFindAttribute(ippGetCollection(col, 0), "media-size", IPP_TAG_BEGIN_COLLECTION);
        ipp_attribute_t* width =
            size ? ippFindAttribute(ippGetCollection(size, 0), "x-dimension", IPP_TAG_INTEGER) : nullptr;
        if (width != nullptr) return ippGetInteger(width, 0);
    }
    ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media");
    const char* name = media ? ippGetString(media, 0, nullptr) : nullptr;
    const pwg_media_t* size = name ? pwgMediaForPWG(name) : nullptr;
    return size ? size->width : 0;
}

// A colour mode attribute without any colour value: black and white only.
// A printer that reports no modes at all is taken to print colour.
bool printsColour(ipp_attribute_t* modes) {
    if (modes == nullptr) return true;
    for (int i = 0; i < ippGetCount(modes); ++i) {
        const char* mode = ippGetString(modes, i, nullptr);
        if (mode != nullptr && std::strstr(mode, "color") != nullptr) return true;
    }
    return false;
}

struct IppFree {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppFree>;

// The queue's attribute `name` as text (values joined by ", "), or nothing.
QString textOf(ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    QStringList values;
    for (int i = 0; attribute != nullptr && i < ippGetCount(attribute); ++i)
        if (const char* value = ippGetString(attribute, i, nullptr)) values << QString::fromUtf8(value);
    values.removeAll(QStringLiteral("none"));
    return values.join(QStringLiteral(", "));
}

}  // namespace

std::optional<QString> cupsQueueStopped(const QString& printer) {
    if (printer.isEmpty()) return std::nullopt;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-state-reasons",
                                         "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    const IppPtr response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) return std::nullopt;
    ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    const bool stopped = state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    const bool refusing = accepting != nullptr && !ippGetBoolean(accepting, 0);
    if (!stopped && !refusing) return std::nullopt;
    QString why = textOf(response.get(), "printer-state-message");
    if (why.isEmpty()) why = textOf(response.get(), "printer-state-reasons");
    if (!refusing) return why;
    return QStringLiteral("不接收新的打印任务") + (why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
}

QStringList cupsPrinterNames() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        if (!names.contains(name)) names.append(name);
    }
    cupsFreeDests(count, dests);
    return names;
}

std::optional<PrinterPage> cupsPrinterPage(const QString& printer) {
    // An empty name would give CUPS's default printer instead of none.
    if (printer.isEmpty()) return std::nullopt;
    const DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr));
    if (!dest) return std::nullopt;
    PrinterPage page{{kFallbackDpi, kFallbackDpi}};
    const DestInfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return page;
    int dpi = dpiOf(cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution"));
    if (dpi == 0)
        dpi = dpiOf(cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution"));
    if (dpi >= kLowestDpi) page.resolution = {dpi, dpi};
    const int mediaWidth = defaultMediaWidth(dest.get(), info.get());
    if (mediaWidth > 0 && mediaWidth <= kMaxMediaWidthHundredths) page.mediaWidthHundredths = mediaWidth;
    page.monochrome = !printsColour(
        cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "print-color-mode"));
    return page;
}

}  // namespace tervona::print
