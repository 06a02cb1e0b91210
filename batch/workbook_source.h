#pragma once

#include <QString>
#include <string>

#include "batch/batch_source.h"
#include "batch/source_rule.h"
#include "batch/workbook/sheet_cells.h"

namespace tervona::batch {

// Items from the sheet a workbook opens at: row k is item k, column 1 the
// content, column 2 the picture name, column 3 the note, column 4 the
// copies ("份数", empty for 1). Rows stop at the first empty cell of column 1
// or column 2.
class WorkbookSource : public BatchSource {
public:
    // `legacyCodePage` decodes a csv file that is neither marked nor UTF-8.
    WorkbookSource(QString path, std::string legacyCodePage);

    // Reads the sheet whole. Throws BatchError: an error box with the reason
    // when the file cannot be read or a row's copies are not a count, an
    // information box when row 1 lacks a content or a name.
    std::optional<int> open() override;
    BatchItem item(int k) override;
    SourceIdentity identity() const override;
    void close() override;

private:
    QString path_;
    std::string legacyCodePage_;
    workbook::SheetCells cells_;
};

// The opener the window and the command line hand to the source rule.
WorkbookOpener workbookOpener(std::string legacyCodePage);

}  // namespace tervona::batch
