/*
 * Maps each entry of the symbology list to a row that names the function reading its symbol and
 * the way its print quality is graded. symbologyReader turns a list index into a zint code,
 * sending QR-road entries and missing entries to the kOurQrEncoder row, then finds the row with
 * that code. unverifiableSymbologies asks it about every list index and gathers the captions that
 * have no row. gradeOfKind sends a row's GradeKind to the matrix grader or the stacked grader.
 */
#include "batch/verify/symbology_readers.h"

#include <zint.h>

#include <array>

#include "batch/verify/code16k_reader.h"
#include "batch/verify/code49_reader.h"
#include "batch/verify/code_one_reader.h"
#include "batch/verify/pdf417_reader.h"
#include "batch/verify/stacked_grade.h"
#include "encode/symbology_table.h"

namespace tervona::verify {
namespace {

// Rows are searched in order and the first match wins, so each zintSymbology should appear only
// once. Code One passes false for readsGs1, and PDF417 alone sets readsSmallModules.
constexpr std::array<SymbologyReader, 7> kReaders{{
    {kOurQrEncoder, readQrCode, GradeKind::OurQrCode},
    {BARCODE_QRCODE, readQrCode, GradeKind::Matrix},
    {BARCODE_DATAMATRIX, readDataMatrix, GradeKind::Matrix, kDataMatrixPixelsPerModule},
    // libzint's GS1 Code One streams are not yet taken apart by our reader.
    {BARCODE_CODEONE, decodeCodeOne, GradeKind::Matrix, kTargetPixelsPerModule, false, false},
    {BARCODE_CODE16K, decodeCode16k, GradeKind::StackedRows},
    {BARCODE_CODE49, decodeCode49, GradeKind::StackedRows},
    {BARCODE_PDF417, decodePdf417, GradeKind::Pdf417, kTargetPixelsPerModule, true},
}};

}  // namespace

const SymbologyReader* symbologyReader(int symbologyIndex) {
    const encode::SymbologyEntry* entry = encode::symbologyEntry(symbologyIndex);
    // For example, index -1 has no entry, so it maps to kOurQrEncoder and the first row. An entry
    // off the QR road with code BARCODE_QRCODE takes the second row and is graded as Matrix.
    const int symbology = !entry || entry->road == encode::SymbolRoad::Qr ? kOurQrEncoder : entry->code;
    for (const SymbologyReader& reader : kReaders)
        if (reader.zintSymbology == symbology) return &reader;
    return nullptr;
}

std::vector<std::string> unverifiableSymbologies() {
    std::vector<std::string> captions;
    const auto entries = encode::symbologyEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!symbologyReader(int(i))) captions.emplace_back(entries[i].caption);
    return captions;
}

QualityGrade gradeOfKind(GradeKind kind, const GreyBox& box, const encode::ModuleBitmap& symbol, bool decoded) {
    switch (kind) {
    case GradeKind::OurQrCode:
    case GradeKind::Matrix:
        // The flag tells gradeSymbol whether the symbol is our QR encoder's, whose fixed patterns
        // are known.
        return gradeSymbol(box, symbol, kind == GradeKind::OurQrCode, decoded);
    case GradeKind::StackedRows:
    case GradeKind::Pdf417:
        return gradeStackedSymbol(box, symbol, kind == GradeKind::Pdf417, decoded);
    }
    // Reached only for a kind outside the enum.
    return {};
}

}  // namespace tervona::verify
