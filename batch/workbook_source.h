#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "batch/batch_source.h"
#include "batch/source_rule.h"
#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/workbook_reader.h"

namespace tervona::batch {

// Items from the sheet a workbook opens at: row k is item k, column 1 the
// content, column 2 the picture name, column 3 the note, column 4 the
// copies ("份数", empty for 1). Rows stop at the first empty cell of column 1
// or column 2.
class WorkbookSource : public BatchSource {
public:
    // `legacyCodePage` decodes a csv file that is neither marked nor UTF-8.
    WorkbookSource(QString path, std::string legacyCodePage);

    // Reads the sheet through once, a slice at a time, to count the items
    // and check every row's copies. Throws label::LabelError: an error box with the
    // reason when the file cannot be read or a row's copies are not a count,
    // an information box when row 1 lacks a content or a name.
    std::optional<int> open() override;
    // Items come from the slice holding them: a run in item order reads the
    // sheet once more, and an item before the last two slices starts again
    // from the top (two, so that rows on view across a slice's edge need no
    // new reading). Memory holds two slices, whatever the sheet's length.
    // Throws LabelError when the file can no longer be read.
    BatchItem item(int k) override;
    SourceIdentity identity() const override;
    void close() override;

private:
    // Rows after `past` up to `last`.
    struct Slice {
        workbook::SheetCells cells;
        std::uint32_t past = 0;
        std::uint32_t last = 0;
        bool holds(std::uint32_t row) const { return row > past && row <= last; }
    };
    // The slice holding row k, read when it is not one of the last two.
    const workbook::SheetCells& sliceHolding(std::uint32_t k);

    QString path_;
    std::string legacyCodePage_;
    std::unique_ptr<workbook::SheetSlices> slices_;  // none when the sheet is kept whole
    Slice current_;   // the slice read last (or the whole sheet)
    Slice previous_;  // the one before it
};

// The opener the window and the command line hand to the source rule.
WorkbookOpener workbookOpener(std::string legacyCodePage);

}  // namespace tervona::batch
