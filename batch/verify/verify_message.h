#pragma once

#include <QString>
#include <string>

#include "batch/verify/label_verifier.h"

namespace tervona::verify {

// The operator's message for a label that failed verification: the item
// number (from 1; 0 for a single command, which names none), the content's
// first characters, what the reader found and the likely causes, lines
// separated by carriage returns. `codePage` names the zint entries' code page.
QString verifyFailureMessage(int itemNumber, const QString& content, const VerifyResult& result,
                             const std::string& codePage);

// Where a printed label was read back: the item (from 1; 0 for a single
// print), the printer and its resolution in dots per inch.
struct PrintedLabelPlace {
    int itemNumber = 0;
    QString printer;
    int dpi = 0;
};

// The operator's message for a label that did not read back from the
// picture the printer gets: the item, the printer and its resolution, the
// content, what the reader found, the likely causes (module sizes in the
// printer's dots) and what to change.
QString printedFailureMessage(const PrintedLabelPlace& place, const QString& content,
                              const VerifyResult& result, const std::string& codePage);

// The completion message's line for labels whose symbology no reader here
// decodes, naming the symbologies without a reader; empty when there were
// none, or when every symbology has its reader.
QString notVerifiedNote(int notVerifiedCount);

}  // namespace tervona::verify
