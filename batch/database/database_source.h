#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "batch/batch_source.h"
#include "batch/database/database_session.h"
#include "batch/database/database_settings.h"
#include "batch/database/query_rows.h"

namespace tervona::batch::database {

// The most rows one run takes from a query.
constexpr long long kMaxDatabaseRows = 10'000'000;

// The password for one run: nothing when the operator cancelled (the run
// ends silently); an empty text leaves it to the driver's own files.
using PasswordPrompt = std::function<std::optional<QString>()>;

// Items from the rows of the operator's query, as a workbook gives them:
// column 1 the content, column 2 the picture name, column 3 the note,
// column 4 the copies. Rows are read one by one from a forward-only result,
// so a run of any size holds one row at a time.
class DatabaseSource : public BatchSource {
public:
    DatabaseSource(DatabaseSettings settings, PasswordPrompt password);
    ~DatabaseSource() override;

    // Checks the query (refused before anything is connected), asks for the
    // password, connects read-only, counts the rows (count(*) around the
    // query, in the same transaction as the rows) and starts the rows.
    // Throws LabelError with the database's own message, or when the query
    // gives no rows.
    std::optional<int> open() override;
    // Item k from the row reached by reading on; an earlier item runs the
    // query again (in the same transaction) and reads up to it. Throws
    // LabelError naming k when the connection is lost, the server stops the
    // query, the rows end early, a cell is longer than any symbol's content
    // or a row's copies are not a count.
    BatchItem item(int k) override;
    SourceIdentity identity() const override;
    void close() override;
    // The rows are read in order: an earlier item runs the query again.
    bool readsInOrder() const override { return true; }

private:
    int countRows();
    int countByReading();
    void startRows();
    QString cellOfItem(int k, int column) const;
    BatchItem itemOfRow(int k) const;

    DatabaseSettings settings_;
    PasswordPrompt password_;
    QString statement_;
    std::unique_ptr<DatabaseSession> session_;
    std::unique_ptr<QueryRows> rows_;  // declared after the session: it goes first
    int count_ = 0;
    int columns_ = 0;
    int position_ = 0;  // the row rows_ stands on, 0 before the first
    std::optional<BatchItem> current_;  // item position_, once made of its row
};

}  // namespace tervona::batch::database
