#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "batch/database/database_settings.h"

namespace tervona::batch::database::testing {

// A PostgreSQL cluster of the test's own (scripts/private-postgres.sh) in a
// temporary folder, reached only through its socket there. The superuser
// "tervona" needs no password; roles made by the tests do. Stopped when the
// object goes.
class PrivatePostgres {
public:
    PrivatePostgres();
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    // False with the reason in why(): not started.
    bool started() const { return started_; }
    // The server programs are not installed here.
    bool absent() const { return absent_; }
    QString why() const { return why_; }
    QString socketFolder() const { return folder_.path(); }
    QString dataFolder() const { return folder_.filePath(QStringLiteral("data")); }

    // Runs statements as the superuser in `database`; false (with a test
    // failure naming the statement) when one fails.
    bool execute(const QStringList& statements, const QString& database = QStringLiteral("postgres")) const;
    // Settings that reach `database` as `user` and run `query`.
    DatabaseSettings settings(const QString& database, const QString& query,
                              const QString& user = QStringLiteral("tervona")) const;

private:
    QTemporaryDir folder_;
    bool started_ = false;
    bool absent_ = false;
    QString why_;
};

// One cluster for the whole test program, started when a test first needs
// it and stopped after the last test.
PrivatePostgres& sharedPostgres();

// Tests on the shared cluster. Without the server programs they skip,
// except under CI, which installs them: there they fail.
class PrivatePostgresTest : public ::testing::Test {
protected:
    void SetUp() override;
    PrivatePostgres* postgres_ = nullptr;
};

}  // namespace tervona::batch::database::testing
