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
    // and check every row's copies. Throws BatchError: an error box with the
    // reason when the file cannot be read or a row's copies are not a count,
    // an information box when row 1 lacks a content or a name.
    std::optional<int> open() override;
    // Items come from the slice holding them: a run in item order reads the
    // sheet once more, and an item before the slice starts again from the
    // top. Memory holds one slice, whatever the sheet's length. Throws
    // BatchError when the file can no longer be read.
    BatchItem item(int k) override;
    SourceIdentity identity() const override;
    void close() override;

private:
    // Reads slices until the one holding row k.
    void seek(std::uint32_t k);

    QString path_;
    std::string legacyCodePage_;
    std::unique_ptr<workbook::SheetSlices> slices_;
    workbook::SheetCells cells_;   // the slice read last: rows after slicePast_ up to sliceLast_
    std::uint32_t slicePast_ = 0;
    std::uint32_t sliceLast_ = 0;
    bool whole_ = false;           // cells_ is the whole sheet
};

// The opener the window and the command line hand to the source rule.
WorkbookOpener workbookOpener(std::string legacyCodePage);

}  // namespace tervona::batch
