// tervona-cli with a database as the source, against the test's own
// PostgreSQL server: the items it lists, the queries it refuses, and a
// password that goes to the server and into no file.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/batch/database/private_postgres.h"

namespace tervona::batch::database {
namespace {

using cli::testing::CliRun;
using cli::testing::runCli;

// The same password is in the CREATE ROLE statement below, so ThePasswordReachesNoFile can search
// every written file for this text, and AWrongPasswordStopsWithTheServersMessageAndNoLabel can add
// one character to it.
const QString kSecret = QStringLiteral("Geheim-Cli-4417");
// Reads the three rows in id order, so ItemsListsTheRowsOfTheQuery can expect its lines in a fixed
// order and RefusedCommandTest can count three rows after each refused query.
const QString kQuery = QStringLiteral("SELECT code, name, note FROM items ORDER BY id");

class DatabaseCommandTest : public testing::PrivatePostgresTest {
protected:
    void SetUp() override {
        PrivatePostgresTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so this check stops
        // the code below from using a server that is missing or skipped.
        if (IsSkipped() || HasFatalFailure()) return;
        // made_ is static and so shared by every test of this class and of RefusedCommandTest; the
        // statements run until one SetUp gets true from both execute calls, and later tests reuse
        // that database, table and role.
        if (!made_)
            made_ = postgres_->execute({QStringLiteral("CREATE DATABASE cli")}) &&
                    postgres_->execute({QStringLiteral("CREATE TABLE items (id int, code text, name text, note text)"),
                                        QStringLiteral("INSERT INTO items VALUES (1, 'P-1', 'p1', '甲'), "
                                                       "(2, 'P-2', 'p/2', NULL), (3, 'P-3', 'p3', 'c')"),
                                        QStringLiteral("CREATE ROLE operator LOGIN PASSWORD 'Geheim-Cli-4417'"),
                                        QStringLiteral("GRANT SELECT ON items TO operator")},
                                       QStringLiteral("cli"));
        // If the database or its rows could not be made, the test stops here; every expectation
        // below depends on those three rows.
        ASSERT_TRUE(made_);
        // The program's data folder, journal and home in the test's own folder.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        // HOME and XDG_DATA_HOME point into the temporary folder, so any file the program writes
        // there is one that filesHolding can search.
        environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("TERVONA_JOURNAL_DIR"), root.filePath(QStringLiteral("journal")));
        // The journal folder is made before the run; the folder that XDG_DATA_HOME names is not.
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("journal"))));
    }
    // The socket folder is a path with slashes, so it is percent-encoded to fit as the host part
    // of the URL; the user argument can also carry ":password", as in
    // APasswordInTheAddressIsRefused.
    QString url(const QString& user) const {
        return QStringLiteral("postgresql://%1@%2/cli")
            .arg(user, QString::fromLatin1(QUrl::toPercentEncoding(postgres_->socketFolder())));
    }
    // Every file under the test's folder that holds `text`.
    QStringList filesHolding(const QString& text) const {
        QStringList holding;
        // QDir::Hidden includes dot-files, and Subdirectories walks the data, home, journal and
        // output folders as well.
        QDirIterator files(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // Each file is read whole and searched for the UTF-8 bytes of the text; a file that
            // cannot be opened is left out.
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) holding << file.fileName();
        }
        return holding;
    }
    // Made fresh for each test and removed with the fixture, so labels and journals from one test
    // never reach another.
    QTemporaryDir root;
    // Starts as a copy of the test process's environment; SetUp then overrides the folders the
    // program writes to.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    static inline bool made_ = false;
};

TEST_F(DatabaseCommandTest, ItemsListsTheRowsOfTheQuery) {
    const CliRun run = runCli({"items", "--database", url("tervona"), "--query", kQuery}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each line is index, code, name, "set:" plus the note, then 1; the slash in "p/2" comes out
    // as "p_2", and the NULL note gives an empty text after "set:".
    EXPECT_EQ(run.lines, QStringList({"1\tP-1\tp1\tset:甲\t1", "2\tP-2\tp_2\tset:\t1", "3\tP-3\tp3\tset:c\t1"}));
}

TEST_F(DatabaseCommandTest, AQueryWithoutRowsMakesNothingAndSaysSo) {
    const QString out = root.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const CliRun run = runCli({"batch", "--database", url("tervona"), "--query",
                               "SELECT code, name FROM items WHERE id > 100", "--out-dir", out},
                              environment);
    // A query that returns no rows is an error with status 1, and the output folder stays empty.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("查询没有返回任何行，没有生成任何标签。"))) << run.err.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty());
}

struct RefusedCase {
    const char* name;
    const char* query;
    const char* reasonPart;
};

// Inherits DatabaseCommandTest's SetUp, so each refused query runs against the same three rows.
class RefusedCommandTest : public DatabaseCommandTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommandTest, FailsWithTheReasonAndTheRowsStay) {
    const CliRun run = runCli({"items", "--database", url("tervona"), "--query", QString::fromUtf8(GetParam().query)},
                           environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().reasonPart))) << run.err.toStdString();
    // A second run of kQuery still lists three rows, which shows that the DELETE in the refused
    // query never ran.
    EXPECT_EQ(runCli({"items", "--database", url("tervona"), "--query", kQuery}, environment).lines.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Queries, RefusedCommandTest,
                         ::testing::Values(RefusedCase{"Delete", "DELETE FROM items", "只能使用一条 SELECT"},
                                           RefusedCase{"SelectThenDelete", "SELECT 1; DELETE FROM items", "分号"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseCommandTest, APasswordInTheAddressIsRefused) {
    // Puts "operator:" and the password in the user part of the URL, which the program must refuse
    // with status 1.
    const CliRun run = runCli({"items", "--database", url("operator:" + kSecret), "--query", kQuery}, environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("不能写密码"))) << run.err.toStdString();
}

// A run to label files with a report and the journal: the password from the
// environment reaches the server (the labels are made) and no file.
TEST_F(DatabaseCommandTest, ThePasswordReachesNoFile) {
    QProcessEnvironment withPassword = environment;
    withPassword.insert(QStringLiteral("TERVONA_DB_PASSWORD"), kSecret);
    const QString out = root.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const CliRun run = runCli({"batch", "--database", url("operator"), "--query", kQuery, "--out-dir", out, "--report"},
                           withPassword);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The label for row 2 is named after its name column with the slash replaced, as in the items
    // listing.
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/p_2.png")));
    QStringList written;
    QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) written << files.next();
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("journal/journal.db"))));
    // At least five files: three labels, the report and the journal; fewer would mean some file
    // was not written, and the search below would prove less.
    EXPECT_GE(written.size(), 5) << "labels, report and journal: " << written.join(' ').toStdString();
    EXPECT_EQ(filesHolding(kSecret), QStringList());
    // The password must not appear in the program's stderr or stdout either.
    EXPECT_FALSE(run.err.contains(kSecret) || run.lines.join(' ').contains(kSecret));
}

TEST_F(DatabaseCommandTest, AWrongPasswordStopsWithTheServersMessageAndNoLabel) {
    QProcessEnvironment withPassword = environment;
    // One extra character makes the password wrong, so the server's own message is expected while
    // the password itself stays out of stderr.
    withPassword.insert(QStringLiteral("TERVONA_DB_PASSWORD"), kSecret + QStringLiteral("x"));
    const QString out = root.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const CliRun run = runCli({"batch", "--database", url("operator"), "--query", kQuery, "--out-dir", out}, withPassword);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("password authentication failed"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(kSecret));
    EXPECT_TRUE(QDir(out).isEmpty());
}

}  // namespace
}  // namespace tervona::batch::database
