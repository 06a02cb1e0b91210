#pragma once

// The command-line printing tests: tervona-cli against a private cupsd for
// the whole suite, its earlier jobs cleared before each test.
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/print/private_cups.h"

namespace tervona::cli::testing {

template <class Case>
class CliWithPrivateCups : public print::testing::PrivateCupsTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR"));
        PrivateCupsTest::SetUp();
    }
};

}  // namespace tervona::cli::testing
