/*
 * Builds, once for each QR version, the layout that every symbol of that version shares: its
 * dimension, the order of its data cells, and the function patterns with each of the eight masks
 * already applied to the data cells. ForVersion builds a version's template on first use, keeps it
 * for the rest of the program, and makes callers from several threads wait for the single build.
 */
#include "encode/version_template.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "encode/mask_util.h"
#include "encode/version.h"

namespace tervona::encode {

namespace {

TVersionTemplate BuildTemplate(int version) {
    TVersionTemplate layout;
    layout.Dimension = TVersion::GetVersionForNumber(version).GetDimensionForVersion();
    TByteMatrix patterns(layout.Dimension, layout.Dimension);
    // Only function-pattern cells are filled in at this point, which is what lets DataCellOrder
    // pick out the data cells.
    TMatrixUtil::EmbedFunctionPatterns(version, patterns);
    layout.DataCells = TMatrixUtil::DataCellOrder(patterns);
    const TModuleGrid functionPatterns = TModuleGrid::FromByteMatrix(patterns);
    for (int mask = 0; mask < 8; ++mask) {
        TModuleGrid& masked = layout.MaskedFunctionPatterns[mask];
        masked = functionPatterns;
        for (const TMatrixUtil::TCell& cell : layout.DataCells) {
            // Only data cells can turn dark here; the function patterns stay as embedded, whatever
            // the mask.
            if (TMaskUtil::GetDataMaskBit(mask, cell[0], cell[1])) masked.SetDark(cell[0], cell[1]);
        }
    }
    return layout;
}

}  // namespace

const TVersionTemplate& TVersionTemplate::ForVersion(int version) {
    if (version < 1 || version > 40) throw std::out_of_range("QR Code version outside 1..40");
    // One flag per version, so each version is built at most once, and a thread that asks during
    // the build waits for it to finish.
    static std::array<std::once_flag, 40> built;
    static std::array<std::unique_ptr<TVersionTemplate>, 40> templates;
    std::call_once(built[version - 1], [version] {
        templates[version - 1] = std::make_unique<TVersionTemplate>(BuildTemplate(version));
    });
    return *templates[version - 1];
}

}  // namespace tervona::encode
