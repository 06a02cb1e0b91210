#include "tests/batch/database/private_postgres.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tervona::batch::database::testing {
namespace {

const QString kScript = QStringLiteral(TERVONA_SOURCE_DIR "/scripts/private-postgres.sh");
constexpr int kNoServerPrograms = 77;

PrivatePostgres* shared = nullptr;

class StopSharedCluster : public ::testing::Environment {
public:
    void TearDown() override {
        delete shared;
        shared = nullptr;
    }
};

::testing::Environment* const stopper = ::testing::AddGlobalTestEnvironment(new StopSharedCluster);

}  // namespace

PrivatePostgres& sharedPostgres() {
    if (!shared) shared = new PrivatePostgres;
    return *shared;
}

PrivatePostgres::PrivatePostgres() {
    QProcess process;
    process.start(QStringLiteral("bash"), {kScript, QStringLiteral("start"), folder_.path()});
    const bool finished = process.waitForFinished(180000);
    absent_ = finished && process.exitCode() == kNoServerPrograms;
    started_ = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!started_) why_ = QString::fromUtf8(process.readAllStandardError());
}

PrivatePostgres::~PrivatePostgres() {
    QProcess process;
    process.start(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), folder_.path()});
    process.waitForFinished(90000);
}

bool PrivatePostgres::execute(const QStringList& statements, const QString& database) const {
    const QString name = QStringLiteral("test-setup");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(socketFolder());
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("tervona"));
        ok = db.open();
        EXPECT_TRUE(ok) << db.lastError().text().toStdString();
        for (const QString& statement : statements) {
            if (!ok) break;
            QSqlQuery query(db);
            ok = query.exec(statement);
            EXPECT_TRUE(ok) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

DatabaseSettings PrivatePostgres::settings(const QString& database, const QString& query, const QString& user) const {
    DatabaseSettings settings;
    settings.type = DatabaseType::PostgreSql;
    settings.host = socketFolder();
    settings.database = database;
    settings.user = user;
    settings.query = query;
    return settings;
}

void PrivatePostgresTest::SetUp() {
    postgres_ = &sharedPostgres();
    if (postgres_->absent() && qEnvironmentVariableIsEmpty("CI"))
        GTEST_SKIP() << "no PostgreSQL server programs here (CI installs them)";
    ASSERT_TRUE(postgres_->started()) << "private PostgreSQL did not start: " << postgres_->why().toStdString();
}

}  // namespace tervona::batch::database::testing
