#include "print/system/cups_destinations.h"

#include <cups/cups.h>

#include <memory>

namespace tervona::print {
namespace {

// A printer reporting a resolution outside this range is not believed.
constexpr int kLowestDpi = 72;
constexpr int kHighestDpi = 4800;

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

}  // namespace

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

std::optional<int> cupsPrinterDpi(const QString& printer) {
    // An empty name would give CUPS's default printer instead of none.
    if (printer.isEmpty()) return std::nullopt;
    const DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr));
    if (!dest) return std::nullopt;
    const DestInfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return kFallbackDpi;
    int dpi = dpiOf(cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution"));
    if (dpi == 0)
        dpi = dpiOf(cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution"));
    return dpi >= kLowestDpi ? dpi : kFallbackDpi;
}

}  // namespace tervona::print
