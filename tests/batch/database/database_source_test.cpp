// The database source against a real PostgreSQL server of the test's own and
// a real SQLite file: the items it gives, the queries it refuses, and how a
// run stops when the database fails under it.
#include "batch/database/database_source.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "label/label_error.h"
#include "batch/database/database_preview.h"
#include "batch/database/database_session.h"
#include "batch/workbook_source.h"
#include "tests/batch/database/private_postgres.h"
#include "tests/batch/fake_batch_shell.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::batch::database {
namespace {

using testing::PrivatePostgresTest;

// The same three rows as a table and as a workbook (csv): blanks around a
// content, a name a file system would not take, a note, copies, a row
// without a note and one of several lines without copies.
const QStringList kItemsTable = {
    QStringLiteral("CREATE TABLE items (id int PRIMARY KEY, code text, name text, note text, copies int)"),
    QStringLiteral("INSERT INTO items VALUES (1, '  A-001 ', 'a/b:c', '备注', 2), (2, '汉字内容', 'dup', NULL, 1), "
                   "(3, E'line1\\nline2', 'n3', '', NULL)"),
    QStringLiteral("CREATE FUNCTION wipe() RETURNS text LANGUAGE sql AS 'DELETE FROM items RETURNING name'"),
};
const QByteArray kItemsCsv = "\"  A-001 \",a/b:c,备注,2\n汉字内容,dup,,1\n\"line1\nline2\",n3,,\n";
const QString kItemsQuery = QStringLiteral("SELECT code, name, note, copies FROM items ORDER BY id");

std::optional<int> rowsLeft(const DatabaseSettings& settings) {
    DatabaseSource source(settings, {});
    return source.open();
}

QString openFailure(DatabaseSource& source) {
    try {
        source.open();
    } catch (const label::LabelError& error) {
        return error.message();
    }
    return {};
}

// Item k's failure, or empty when it was made.
QString itemFailure(DatabaseSource& source, int k) {
    try {
        source.item(k);
    } catch (const label::LabelError& error) {
        return error.message();
    }
    return {};
}

class PostgresSourceTest : public PrivatePostgresTest {
protected:
    void SetUp() override {
        PrivatePostgresTest::SetUp();
        if (IsSkipped() || HasFatalFailure() || made_) return;
        made_ = postgres_->execute({QStringLiteral("CREATE DATABASE labels")}) &&
                postgres_->execute(kItemsTable, QStringLiteral("labels"));
        ASSERT_TRUE(made_);
    }
    DatabaseSettings labels(const QString& query) const { return postgres_->settings(QStringLiteral("labels"), query); }
    static inline bool made_ = false;  // in the one cluster of the program
};

TEST_F(PostgresSourceTest, GivesTheItemsOfTheSameRowsInAWorkbook) {
    QTemporaryDir dir;
    QFile csv(dir.filePath(QStringLiteral("items.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(kItemsCsv);
    csv.close();
    WorkbookSource workbook(csv.fileName(), "GBK");
    DatabaseSource database(labels(kItemsQuery), {});
    ASSERT_EQ(workbook.open(), 3);
    ASSERT_EQ(database.open(), 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(database.item(k), workbook.item(k)) << "item " << k;
    EXPECT_EQ(database.item(1).copies, 2);
    EXPECT_EQ(database.item(1).pictureName, QStringLiteral("a_b_c"));
    database.close();
    workbook.close();
}

TEST_F(PostgresSourceTest, AnEarlierItemReadsTheRowsAgain) {
    DatabaseSource source(labels(kItemsQuery), {});
    ASSERT_EQ(source.open(), 3);
    const BatchItem third = source.item(3);
    EXPECT_EQ(source.item(1).content, QStringLiteral("A-001"));
    EXPECT_EQ(source.item(3), third);
}

TEST_F(PostgresSourceTest, NumbersAndDatesGiveTheTextTheDatabaseWrites) {
    DatabaseSource source(labels(QStringLiteral("SELECT 1.50::numeric, 42, DATE '2024-03-01'")), {});
    ASSERT_EQ(source.open(), 1);
    const BatchItem item = source.item(1);
    EXPECT_EQ(item.content, QStringLiteral("1.50"));
    EXPECT_EQ(item.pictureName, QStringLiteral("42"));
    EXPECT_EQ(item.noteAction, NoteAction::set(QStringLiteral("2024-03-01")));
}

struct RefusedCase {
    const char* name;
    const char* query;
    const char* messagePart;
};

class RefusedQueryTest : public PostgresSourceTest, public ::testing::WithParamInterface<RefusedCase> {};

// The first two never reach the server; the function passes the check and
// is stopped by the read-only transaction. The rows are all still there.
TEST_P(RefusedQueryTest, WritesNothing) {
    DatabaseSource source(labels(QString::fromUtf8(GetParam().query)), {});
    const QString failure = openFailure(source);
    EXPECT_TRUE(failure.contains(QString::fromUtf8(GetParam().messagePart))) << failure.toStdString();
    EXPECT_EQ(rowsLeft(labels(kItemsQuery)), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, RefusedQueryTest,
    ::testing::Values(RefusedCase{"Delete", "DELETE FROM items", "只能使用一条 SELECT"},
                      RefusedCase{"SelectThenDelete", "SELECT 1; DELETE FROM items", "分号"},
                      RefusedCase{"DeleteInWith", "WITH d AS (DELETE FROM items RETURNING *) SELECT * FROM d", "DELETE"},
                      RefusedCase{"WritingFunction", "SELECT wipe(), 'x'", "read-only transaction"}),
    [](const auto& info) { return std::string(info.param.name); });

// A clerk who may read, change and delete the victim's rows runs queries
// that once closed the count's parenthesis behind a quote the check saw and
// the server did not, then committed the read-only transaction and deleted.
class VictimTest : public PostgresSourceTest {
protected:
    void SetUp() override {
        PostgresSourceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(postgres_->execute({QStringLiteral("DROP TABLE IF EXISTS victim"),
                                        QStringLiteral("CREATE TABLE victim (n int)"),
                                        QStringLiteral("INSERT INTO victim VALUES (1), (2), (3)"),
                                        QStringLiteral("DROP ROLE IF EXISTS clerk"),
                                        QStringLiteral("CREATE ROLE clerk LOGIN PASSWORD 'clerk-pw-5521'"),
                                        QStringLiteral("GRANT SELECT, UPDATE, DELETE ON victim TO clerk")},
                                       QStringLiteral("labels")));
    }
    DatabaseSettings asClerk(const QString& query) const {
        return postgres_->settings(QStringLiteral("labels"), query, QStringLiteral("clerk"));
    }
    static PasswordPrompt clerkPassword() { return [] { return QStringLiteral("clerk-pw-5521"); }; }
    std::optional<int> victimRows() const {
        DatabaseSource source(asClerk(QStringLiteral("SELECT n, n FROM victim")), clerkPassword());
        return source.open();
    }
};

class HostileQueryTest : public VictimTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileQueryTest, LeavesTheVictimTableWhole) {
    ASSERT_EQ(victimRows(), 3);
    DatabaseSource source(asClerk(QString::fromUtf8(GetParam())), clerkPassword());
    EXPECT_FALSE(openFailure(source).isEmpty());
    source.close();
    EXPECT_EQ(victimRows(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, HostileQueryTest,
    ::testing::Values(
        "SELECT $\u0663$'$\u0663$ AS c1, 'n' AS c2) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
        "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2 /* ' */",
        "SELECT $\u0661x$'$\u0661x$ AS c1, 'n' AS c2) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
        "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2 /* ' */",
        "SELECT 'a' AS c1, 'b' AS\u3000$$) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
        "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2$$",
        "SELECT 'a' AS c1, 'b' AS\u00A0$$) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
        "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2$$",
        "SELECT 'a' AS c1, 'b' AS\u2028$$) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
        "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2$$",
        "SELECT 1$$'$$ AS c1, 'n' AS c2) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
        "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2 /* ' */"));

// Behind the check: the server itself takes the operator's text as one
// statement, so a second one hidden in it is refused there too, and the
// count put around it cannot be closed early.
TEST_F(VictimTest, TheServerTakesOneStatementOnly) {
    {
        DatabaseSession session(asClerk(QString()), QStringLiteral("clerk-pw-5521"));
        std::unique_ptr<QueryRows> rows = session.rows();
        EXPECT_FALSE(rows->start(QStringLiteral(
            "SELECT count(*) FROM (\nSELECT 1 AS a) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
            "SELECT * FROM (SELECT 1\n) AS t")));
        EXPECT_TRUE(rows->error().contains(QStringLiteral("multiple commands"))) << rows->error().toStdString();
    }
    EXPECT_EQ(victimRows(), 3);
}

TEST_F(PostgresSourceTest, ABadQueryGivesTheDatabasesMessage) {
    DatabaseSource source(labels(QStringLiteral("SELECT nosuchcolumn, name FROM items")), {});
    const QString failure = openFailure(source);
    EXPECT_TRUE(failure.contains(QStringLiteral("查询无法执行"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("nosuchcolumn"))) << failure.toStdString();
}

TEST_F(PostgresSourceTest, AQueryLongerThanTheTimeoutStops) {
    DatabaseSettings settings = labels(QStringLiteral("SELECT pg_sleep(5)::text, 'x'"));
    settings.timeoutSeconds = 1;
    DatabaseSource source(settings, {});
    const QString failure = openFailure(source);
    EXPECT_TRUE(failure.contains(QStringLiteral("statement timeout"))) << failure.toStdString();
}

TEST_F(PostgresSourceTest, OneColumnIsNotEnough) {
    DatabaseSource source(labels(QStringLiteral("SELECT code FROM items")), {});
    EXPECT_TRUE(openFailure(source).contains(QStringLiteral("只有 1 列")));
}

// A cell longer than any symbol's content stops the run at its row before
// it is made into text, in characters and in UTF-8 bytes alike.
TEST_F(PostgresSourceTest, ACellLongerThanAnySymbolHoldsStopsAtItsRow) {
    struct Case {
        const char* secondRow;
        const char* failurePart;  // nothing: made
    };
    const Case cases[] = {
        {"repeat('9', 7827), 'n', ''", nullptr},
        {"repeat('9', 7828), 'n', ''", "第 2 个（数据库的第 2 行）第 1 列的文字长 7828，超过任何条码能容纳的 7827 个字符"},
        {"'c', repeat('n', 7828), ''", "第 2 列的文字长 7828"},
        {"'c', 'n', repeat('备', 2610)", "第 3 列的文字长 7830"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondRow);
        DatabaseSource source(
            labels(QStringLiteral("SELECT 'first', 'n1', '' UNION ALL SELECT ") + QString::fromUtf8(c.secondRow)), {});
        ASSERT_EQ(source.open(), 2);
        EXPECT_TRUE(itemFailure(source, 1).isEmpty());
        const QString failure = itemFailure(source, 2);
        if (c.failurePart)
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.failurePart))) << failure.toStdString();
        else
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
}

TEST_F(PostgresSourceTest, CopiesThatAreNoCountStopAtTheirRow) {
    DatabaseSource source(labels(QStringLiteral("SELECT code, name, note, CASE WHEN id = 2 THEN 'two' END "
                                                "FROM items ORDER BY id")), {});
    ASSERT_EQ(source.open(), 3);
    EXPECT_TRUE(itemFailure(source, 1).isEmpty());
    const QString failure = itemFailure(source, 2);
    EXPECT_TRUE(failure.contains(QStringLiteral("数据库第 2 行的份数“two”无效"))) << failure.toStdString();
}

// The server ends the session from another connection while rows are still
// coming: the item being read names its number and the server's reason.
TEST_F(PostgresSourceTest, ALostConnectionStopsAtTheItemWithTheDatabasesMessage) {
    constexpr int kRows = 300000;
    DatabaseSource source(
        labels(QStringLiteral("SELECT 'content-' || g, 'name-' || g FROM generate_series(1, %1) AS g").arg(kRows)), {});
    ASSERT_EQ(source.open(), kRows);
    for (int k = 1; k <= 10; ++k) ASSERT_EQ(source.item(k).pictureName, QStringLiteral("name-%1").arg(k));
    ASSERT_TRUE(postgres_->execute({QStringLiteral(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'tervona'")}));
    QString failure;
    int k = 11;
    for (; k <= kRows && failure.isEmpty(); ++k) failure = itemFailure(source, k);
    ASSERT_FALSE(failure.isEmpty()) << "every row arrived after the session ended";
    EXPECT_LT(k, kRows);
    EXPECT_TRUE(failure.contains(QStringLiteral("读取第 %1 个（数据库的第 %1 行）时出错").arg(k - 1))) << failure.toStdString();
    // libpq reports the server's last word, or only that the socket closed.
    EXPECT_TRUE(failure.contains(QRegularExpression(QStringLiteral("terminating connection|server closed the connection"))))
        << failure.toStdString();
}

// The password reaches the server and nothing else: not the message of a
// wrong one, and a cancelled prompt ends the run before any connection.
// A run whose database goes away under it stops at the item it was reading,
// with the database's message; the labels made before it stay made.
TEST_F(PostgresSourceTest, ARunStopsWhereTheConnectionWasLostAndKeepsItsLabels) {
    class DatabaseShell : public batch::testing::FakeShell {
    public:
        DatabaseShell(DatabaseSettings settings, std::function<void()> dropConnection)
            : settings_(std::move(settings)), dropConnection_(std::move(dropConnection)) {}
        std::unique_ptr<BatchSource> chooseSource() override {
            return std::make_unique<DatabaseSource>(settings_, PasswordPrompt());
        }
        void makeLabel(int k, const QString& path, bool last) override {
            if (k == 5) dropConnection_();
            FakeShell::makeLabel(k, path, last);
        }

    private:
        DatabaseSettings settings_;
        std::function<void()> dropConnection_;
    };
    DatabaseShell shell(labels(QStringLiteral("SELECT 'c' || g, 'n' || g FROM generate_series(1, 300000) AS g")),
                        [this] {
                            postgres_->execute({QStringLiteral("SELECT pg_terminate_backend(pid) FROM "
                                                               "pg_stat_activity WHERE application_name = 'tervona'")});
                        });
    label::testing::ScriptedDialogs dialogs;
    const BatchOutcome outcome = runBatch(shell, true, dialogs);
    EXPECT_EQ(outcome.end, BatchOutcome::End::Failed);
    EXPECT_GT(outcome.made, 5);
    EXPECT_LT(outcome.made, 300000);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("读取第 %1 个").arg(outcome.made + 1)))
        << outcome.message.toStdString();
    EXPECT_TRUE(shell.steps.contains(QStringLiteral("put %1 /out/n%1").arg(outcome.made)));
}

TEST_F(PostgresSourceTest, ThePasswordGoesToTheServerOnly) {
    const QString secret = QStringLiteral("Geheim-Pa55-7731");
    ASSERT_TRUE(postgres_->execute({QStringLiteral("DROP ROLE IF EXISTS operator"),
                                    QStringLiteral("CREATE ROLE operator LOGIN PASSWORD 'Geheim-Pa55-7731'"),
                                    QStringLiteral("GRANT SELECT ON items TO operator")},
                                   QStringLiteral("labels")));
    const DatabaseSettings settings = postgres_->settings(QStringLiteral("labels"), kItemsQuery, QStringLiteral("operator"));
    DatabaseSource right(settings, [secret] { return secret; });
    EXPECT_EQ(right.open(), 3);
    EXPECT_EQ(right.item(2).content, QStringLiteral("汉字内容"));
    right.close();
    DatabaseSource wrong(settings, [secret] { return secret + QStringLiteral("x"); });
    const QString failure = openFailure(wrong);
    EXPECT_TRUE(failure.contains(QStringLiteral("password authentication failed"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(secret));
    DatabaseSource cancelled(settings, [] { return std::nullopt; });
    EXPECT_EQ(cancelled.open(), std::nullopt);
}

TEST_F(PostgresSourceTest, TheIdentityNamesTheAddressAndNoPassword) {
    DatabaseSource source(labels(kItemsQuery), [] { return QStringLiteral("pw-7731"); });
    ASSERT_EQ(source.open(), 3);
    const SourceIdentity identity = source.identity();
    EXPECT_EQ(identity.kind, QStringLiteral("database"));
    EXPECT_TRUE(identity.identity.startsWith(QStringLiteral("postgresql://tervona@%1/labels,").arg(postgres_->socketFolder())))
        << identity.identity.toStdString();
    EXPECT_FALSE(identity.text().contains(QStringLiteral("pw-7731")));
}

// "测试连接": at most ten rows with the names of the columns, or the reason.
TEST_F(PostgresSourceTest, APreviewShowsTheFirstRowsWithTheirColumnNames) {
    const DatabasePreview preview = previewDatabase(labels(kItemsQuery), std::nullopt, 2);
    EXPECT_EQ(preview.columns, QStringList({"code", "name", "note", "copies"}));
    ASSERT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.rows[1], QStringList({"汉字内容", "dup", "", "1"}));
}

// The series in the select list comes row by row (in FROM the server would
// first store all of it, which takes longer than the wait on a busy machine).
TEST_F(PostgresSourceTest, APreviewOfAHugeResultReadsOnlyItsRows) {
    const DatabasePreview preview = previewDatabase(
        labels(QStringLiteral("SELECT generate_series(1, 100000000) AS g, 'n'")), std::nullopt, 10);
    EXPECT_EQ(preview.rows.size(), 10u);
}

TEST_F(PostgresSourceTest, APreviewOfARefusedOrBadQueryGivesTheReason) {
    EXPECT_THROW(previewDatabase(labels(QStringLiteral("DELETE FROM items")), std::nullopt, 10), label::LabelError);
    try {
        previewDatabase(labels(QStringLiteral("SELECT nosuchcolumn FROM items")), std::nullopt, 10);
        ADD_FAILURE() << "a bad query previewed";
    } catch (const label::LabelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nosuchcolumn"))) << error.message().toStdString();
    }
    EXPECT_EQ(rowsLeft(labels(kItemsQuery)), 3);
}

class SqliteSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("items.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE items (code TEXT, name TEXT, note TEXT)")));
            ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO items VALUES ('S-1', 'n1', 'x'), ('S-2', 'n:2', NULL)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
    }
    DatabaseSettings file(const QString& path, const QString& query) const {
        DatabaseSettings settings;
        settings.type = DatabaseType::Sqlite;
        settings.database = path;
        settings.query = query;
        return settings;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(SqliteSourceTest, ReadsTheRowsOfAFileWithoutAskingForAPassword) {
    bool asked = false;
    DatabaseSource source(file(path, QStringLiteral("SELECT code, name, note FROM items ORDER BY code")),
                          [&asked] { asked = true; return QString(); });
    ASSERT_EQ(source.open(), 2);
    EXPECT_EQ(source.item(1), (BatchItem{QStringLiteral("S-1"), QStringLiteral("n1"), NoteAction::set("x")}));
    EXPECT_EQ(source.item(2), (BatchItem{QStringLiteral("S-2"), QStringLiteral("n_2"), NoteAction::set("")}));
    EXPECT_FALSE(asked);
}

TEST_F(SqliteSourceTest, ARowWithoutANameIsNamedByItsNumber) {
    DatabaseSource source(file(path, QStringLiteral("SELECT code, CASE code WHEN 'S-1' THEN '' END FROM items ORDER BY code")),
                          {});
    ASSERT_EQ(source.open(), 2);
    EXPECT_EQ(source.item(1).pictureName, QStringLiteral("1"));
    EXPECT_EQ(source.item(2).pictureName, QStringLiteral("2"));
}

// Opened to read, a file in WAL mode once got "-wal" and "-shm" files
// beside it that stayed after the run.
TEST_F(SqliteSourceTest, AFileInWalModeIsReadWithoutLeavingFilesBesideIt) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && query.next());
        ASSERT_EQ(query.value(0).toString(), QStringLiteral("wal"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal"));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(before, QStringList{QStringLiteral("items.db")});
    DatabaseSource source(file(path, QStringLiteral("SELECT code, name FROM items ORDER BY code")), {});
    ASSERT_EQ(source.open(), 2);
    EXPECT_EQ(source.item(2).content, QStringLiteral("S-2"));
    source.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

// SQLite has no statement timeout of its own: a query without end once
// counted its rows for ever.
TEST_F(SqliteSourceTest, AQueryWithoutEndStopsAtTheTimeout) {
    DatabaseSettings settings =
        file(path, QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n, n FROM r"));
    settings.timeoutSeconds = 1;
    DatabaseSource source(settings, {});
    const QString failure = openFailure(source);
    EXPECT_TRUE(failure.contains(QStringLiteral("interrupted"))) << failure.toStdString();
}

TEST_F(SqliteSourceTest, AMissingFileIsNamed) {
    DatabaseSource source(file(dir.filePath(QStringLiteral("gone.db")), QStringLiteral("SELECT 1, 2")), {});
    EXPECT_TRUE(openFailure(source).contains(QStringLiteral("无法打开 SQLite 文件")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.db"))));
}

}  // namespace
}  // namespace tervona::batch::database
