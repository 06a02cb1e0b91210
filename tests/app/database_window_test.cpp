// The window "选择数据库" against the test's own PostgreSQL server: its
// fields, "测试连接" with the rows or the database's own error, "确定" that
// refuses a query that writes, and the batch group's choice of the database.
#include "app/database_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/panels/batch_panel.h"
#include "tests/app/recording_dialogs.h"
#include "tests/batch/database/private_postgres.h"

namespace tervona::app {
namespace {

using batch::database::DatabaseSettings;

// Finds a child by object name. A missing control is recorded as a non-fatal failure naming it,
// and null is returned, so the test goes on after that failure.
template <typename T>
T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Each test gets a window on the recording dialogs, filled with settings that point at the test
// server's windowtest database and a three-column query.
class DatabaseWindowTest : public batch::database::testing::PrivatePostgresTest {
protected:
    void SetUp() override {
        PrivatePostgresTest::SetUp();
        // A skipped or failed base setup leaves postgres_ unusable, so it returns before using it.
        if (IsSkipped() || HasFatalFailure()) return;
        // made_ is shared by every test of the fixture, so the database and its 25 rows are
        // created once per process. A failed attempt leaves it false and is retried by the next
        // test.
        if (!made_)
            made_ = postgres_->execute({QStringLiteral("CREATE DATABASE windowtest")}) &&
                    postgres_->execute({QStringLiteral("CREATE TABLE items (code text, name text, note text)"),
                                        QStringLiteral("INSERT INTO items SELECT 'W-' || g, 'w' || g, '批次 ' || g "
                                                       "FROM generate_series(1, 25) AS g")},
                                       QStringLiteral("windowtest"));
        // Stops the test when the database could not be made; the window settings below need it.
        ASSERT_TRUE(made_);
        // The query sorts by name as text, so w1 comes first, then w10 to w19. The first row's
        // note is therefore 批次 1.
        window.setSettings(postgres_->settings(QStringLiteral("windowtest"),
                                               QStringLiteral("SELECT code, name, note FROM items ORDER BY name")));
    }
    void setQuery(const QString& query) { control<QPlainTextEdit>(window, "memo_dbquery")->setPlainText(query); }
    QString result() { return control<QLabel>(window, "lb_dbresult")->text(); }
    // Kept to look at when TERVONA_SCREENSHOTS names a folder.
    void screenshot(const QString& name) {
        const QString folder = qEnvironmentVariable("TERVONA_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QCoreApplication::processEvents();  // the layout follows the texts shown
        window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Declared before window: members are built in declaration order, and window takes a reference
    // to dialogs when it is constructed.
    testing::RecordingDialogs dialogs;
    TfrmDatabase window{dialogs};
    // Static, so it outlives each fixture object and carries the result from one test to the next.
    static inline bool made_ = false;
};

TEST_F(DatabaseWindowTest, OffersTheFourKindsAndShowsTheStoredConnection) {
    QComboBox* kinds = control<QComboBox>(window, "cb_dbtype");
    ASSERT_EQ(kinds->count(), 4);
    EXPECT_EQ(kinds->itemText(0), QStringLiteral("SQLite 文件"));
    EXPECT_EQ(kinds->itemText(3), QStringLiteral("ODBC"));
    // The current kind comes from the stored settings given in SetUp, not from the list's first
    // entry.
    EXPECT_EQ(kinds->currentText(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(control<QLineEdit>(window, "edt_dbname")->text(), QStringLiteral("windowtest"));
    EXPECT_EQ(control<QLineEdit>(window, "edt_dbpassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control<QLineEdit>(window, "edt_dbtimeout")->text(), QStringLiteral("30"));
}

// The table holds ten of the 25 rows the query returns. On failure, the result caption is printed
// to show why.
TEST_F(DatabaseWindowTest, TestingTheConnectionShowsTheFirstTenRows) {
    window.show();
    window.btn_dbtestClick();
    QTableWidget* rows = control<QTableWidget>(window, "grid_dbrows");
    ASSERT_EQ(rows->rowCount(), 10) << result().toStdString();
    EXPECT_EQ(rows->columnCount(), 3);
    EXPECT_EQ(rows->horizontalHeaderItem(0)->text(), QStringLiteral("code"));
    EXPECT_EQ(rows->item(0, 2)->text(), QStringLiteral("批次 1"));
    EXPECT_TRUE(result().contains(QStringLiteral("连接成功"))) << result().toStdString();
    screenshot("database_window_rows");
}

// The error text must carry the database's own message, which names the unknown column.
TEST_F(DatabaseWindowTest, TestingABadQueryShowsTheDatabasesError) {
    window.show();
    setQuery(QStringLiteral("SELECT code, nosuchcolumn FROM items"));
    window.btn_dbtestClick();
    EXPECT_EQ(control<QTableWidget>(window, "grid_dbrows")->rowCount(), 0);
    EXPECT_TRUE(result().contains(QStringLiteral("nosuchcolumn"))) << result().toStdString();
    screenshot("database_window_error");
}

// A statement that writes after a semicolon gives exactly one message, and the dialog result stays
// Rejected.
TEST_F(DatabaseWindowTest, ConfirmingAQueryThatWritesIsRefused) {
    setQuery(QStringLiteral("SELECT 1; DELETE FROM items"));
    window.btn_dbokClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("分号")));
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// 70000 is above 65535, the largest TCP port, so confirming is stopped with a message about the
// port.
TEST_F(DatabaseWindowTest, APortThatIsNoPortIsNamed) {
    control<QLineEdit>(window, "edt_dbport")->setText(QStringLiteral("70000"));
    window.btn_dbokClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("端口")));
}

// The password typed for the test is not part of what is stored.
TEST_F(DatabaseWindowTest, ConfirmingKeepsTheConnectionWithoutThePassword) {
    // choose() runs the dialog modally and does not return until it closes. The edits and the OK
    // click are queued with a zero timer so that they run inside that modal loop.
    QTimer::singleShot(0, &window, [this] {
        control<QLineEdit>(window, "edt_dbpassword")->setText(QStringLiteral("pw-991"));
        setQuery(QStringLiteral("SELECT code, name FROM items"));
        window.btn_dbokClick();
    });
    const std::optional<DatabaseSettings> chosen = window.choose();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->query, QStringLiteral("SELECT code, name FROM items"));
    // What choose() returned is also what the window now holds. The password field is emptied once
    // confirming is done.
    EXPECT_EQ(window.settings(), *chosen);
    EXPECT_TRUE(control<QLineEdit>(window, "edt_dbpassword")->text().isEmpty());
}

TEST(BatchPanelDatabase, ChoosingTheDatabaseClearsTheFilesAndEnablesThePreview) {
    BatchPanel panel;
    panel.lb_xfile->setText(QStringLiteral("/tmp/a.xlsx"));
    panel.lb_tfile->setText(QStringLiteral("/tmp/a.txt"));
    DatabaseSettings settings;
    settings.host = QStringLiteral("erp");
    settings.database = QStringLiteral("mes");
    panel.chooseDatabase(settings);
    EXPECT_TRUE(panel.lb_xfile->text().isEmpty());
    EXPECT_TRUE(panel.lb_tfile->text().isEmpty());
    EXPECT_EQ(panel.lb_database->text(), QStringLiteral("postgresql://erp/mes"));
    EXPECT_TRUE(panel.btn_preview_data->isEnabled());
    panel.chooseDatabase(std::nullopt);
    EXPECT_FALSE(panel.btn_preview_data->isEnabled());
}

}  // namespace
}  // namespace tervona::app
