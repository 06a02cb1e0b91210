// Database addresses as the command line takes them.
#include "batch/database/database_url.h"

#include <gtest/gtest.h>

namespace tervona::batch::database {
namespace {

using T = DatabaseType;

struct UrlCase {
    const char* name;
    const char* url;
    T type;
    const char* host;
    int port;
    const char* database;
    const char* user;
    int timeout;
};

class DatabaseUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(DatabaseUrlTest, GivesTheConnectionWithoutAPassword) {
    QString error;
    const std::optional<DatabaseSettings> settings = parseDatabaseUrl(QString::fromUtf8(GetParam().url), &error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->type, GetParam().type);
    EXPECT_EQ(settings->host.toStdString(), GetParam().host);
    EXPECT_EQ(settings->port, GetParam().port);
    EXPECT_EQ(settings->database.toStdString(), GetParam().database);
    EXPECT_EQ(settings->user.toStdString(), GetParam().user);
    EXPECT_EQ(settings->timeoutSeconds, GetParam().timeout);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DatabaseUrlTest,
    ::testing::Values(
        UrlCase{"PostgreSql", "postgresql://erp@db.local:5433/mes", T::PostgreSql, "db.local", 5433, "mes", "erp", 30},
        UrlCase{"PostgresWithoutUserOrPort", "postgres://10.0.0.5/mes", T::PostgreSql, "10.0.0.5", 0, "mes", "", 30},
        UrlCase{"SocketFolder", "postgresql://erp@%2Frun%2Fpostgresql/mes", T::PostgreSql, "/run/postgresql", 0, "mes",
                "erp", 30},
        UrlCase{"Ipv6AndTimeout", "mysql://u@[::1]:3307/stock?timeout=5", T::MySql, "::1", 3307, "stock", "u", 5},
        UrlCase{"MariaDb", "mariadb://u@h/stock", T::MySql, "h", 0, "stock", "u", 30},
        UrlCase{"SqliteFile", "sqlite:///srv/data/%E7%89%A9%E6%96%99.db", T::Sqlite, "", 0, "/srv/data/物料.db", "", 30},
        UrlCase{"OdbcDsn", "odbc://ERP_DSN", T::Odbc, "", 0, "ERP_DSN", "", 30},
        UrlCase{"OdbcUserAndDsn", "odbc://sa@SQLSERVER", T::Odbc, "", 0, "SQLSERVER", "sa", 30}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadUrlCase {
    const char* name;
    const char* url;
    const char* reasonPart;
};

class BadDatabaseUrlTest : public ::testing::TestWithParam<BadUrlCase> {};

// The reason never repeats a password the address holds.
TEST_P(BadDatabaseUrlTest, IsRefusedWithTheReason) {
    QString error;
    EXPECT_FALSE(parseDatabaseUrl(QString::fromUtf8(GetParam().url), &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reasonPart))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("SECRET"), Qt::CaseInsensitive)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BadDatabaseUrlTest,
    ::testing::Values(BadUrlCase{"OtherScheme", "oracle://h/db", "无法识别"},
                      BadUrlCase{"NoScheme", "/srv/data.db", "无法识别"},
                      BadUrlCase{"Password", "postgresql://erp:secret@h/mes", "不能写密码"},
                      BadUrlCase{"OdbcPassword", "odbc://sa:secret@DSN", "不能写密码"},
                      BadUrlCase{"PercentEncodedColon", "postgresql://clerk%3ASECRET@h/mes", "不能写密码"},
                      BadUrlCase{"LowerCasePercentEncodedColon", "mysql://clerk%3aSECRET@h/db", "不能写密码"},
                      BadUrlCase{"EncodedPasswordBeforeABadPort", "postgresql://clerk%3ASECRET@h:x/mes", "不能写密码"},
                      BadUrlCase{"PasswordWithAnotherScheme", "oracle://erp:SECRET@h/db", "无法识别"},
                      BadUrlCase{"PasswordAsAParameter", "postgresql://h/mes?password=SECRET", "password"},
                      BadUrlCase{"PortZero", "postgresql://h:0/mes", "端口无效"},
                      BadUrlCase{"PortTooBig", "mysql://h:65536/db", "端口无效"},
                      BadUrlCase{"PortNotANumber", "mysql://h:x/db", "端口无效"},
                      BadUrlCase{"TimeoutZero", "postgresql://h/mes?timeout=0", "timeout"},
                      BadUrlCase{"UnknownParameter", "postgresql://h/mes?sslmode=disable", "sslmode"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::database
