// Linked into every test program: the program, and every program it starts,
// keeps its label journal in the test tree, so the journal of build/bin does
// not grow with each test pass. A test that looks at a journal sets a folder
// of its own.
#include <cstdlib>
#include <filesystem>

namespace {

const bool kJournalOfTheirOwn = [] {
    std::error_code ignored;
    std::filesystem::create_directories(TERVONA_TEST_JOURNAL_DIR, ignored);
    setenv("TERVONA_JOURNAL_DIR", TERVONA_TEST_JOURNAL_DIR, 0);
    return true;
}();

}  // namespace
