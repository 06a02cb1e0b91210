#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/sqlite_handle.h"

namespace tervona::settings {

// A private folder holding a settings file made with the initial values, and
// plain SQLite access to it that bypasses the store (what another program sees).
class SettingsFileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / "config.mdb"; }

    // A connection of "another program"; null when the file cannot be opened.
    SqliteDatabase connect() const;
    // Runs SQL on a connection of its own; false on error.
    bool sql(const std::string& statement) const;
    // The stored value of one column of row 1 as text ("<null>" for NULL,
    // "<none>" without a row), and its SQLite storage class.
    std::string stored(const std::string& column) const;
    std::string storedType(const std::string& column) const;

private:
    std::string query(const std::string& select) const;

    std::filesystem::path folder_;
};

}  // namespace tervona::settings
