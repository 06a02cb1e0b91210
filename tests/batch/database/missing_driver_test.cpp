// A database whose Qt SQL driver is not installed: the run is told which
// package brings it. The drivers are plugins found through the library
// paths; this program looks for them in an empty folder only.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "label/label_error.h"
#include "batch/database/database_source.h"

namespace tervona::batch::database {
namespace {

struct DriverCase {
    const char* name;
    DatabaseType type;
    const char* package;
};

class MissingDriverTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(MissingDriverTest, NamesThePackageThatInstallsIt) {
    const QTemporaryDir noPlugins;
    QCoreApplication::setLibraryPaths({noPlugins.path()});
    DatabaseSettings settings;
    settings.type = GetParam().type;
    settings.database = QStringLiteral("labels");
    settings.query = QStringLiteral("SELECT 1, 2");
    DatabaseSource source(settings, [] { return QString(); });
    try {
        source.open();
        ADD_FAILURE() << "opened without a driver";
    } catch (const label::LabelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("sudo apt install ") + GetParam().package))
            << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingDriverTest,
                         ::testing::Values(DriverCase{"PostgreSql", DatabaseType::PostgreSql, "libqt6sql6-psql"},
                                           DriverCase{"MySql", DatabaseType::MySql, "libqt6sql6-mysql"},
                                           DriverCase{"Odbc", DatabaseType::Odbc, "libqt6sql6-odbc"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::database
