// The shared strings' table: each text comes back by its number as it was
// kept, whether it shares a block of the store with others, starts a new one,
// is larger than a block or is empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/workbook/text_store.h"

namespace tervona::batch::workbook {
namespace {

struct TableCase {
    const char* name;
    std::vector<std::string> texts;
};

std::vector<std::string> manyTexts(std::size_t count, std::size_t length) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) texts.push_back(std::to_string(i) + std::string(length, char('a' + i % 26)));
    return texts;
}

std::vector<std::string> withEmptyTexts() {
    std::vector<std::string> texts = {"", "", "first"};
    for (const std::string& text : manyTexts(3000, 500)) {
        texts.push_back(text);
        texts.push_back("");
    }
    return texts;
}

const TableCase kTables[] = {
    {"None", {}},
    {"OnlyEmptyTexts", {"", "", ""}},
    {"FewInOneBlock", {"a", "bc", "", "中文", "d"}},
    {"ManyOverSeveralBlocks", manyTexts(100000, 30)},
    {"EmptyTextsBeforeAndBetween", withEmptyTexts()},
    {"LargerThanABlock", {"x", std::string(3 << 20, 'L'), "y", std::string(1 << 20, 'M'), "z"}},
};

class TextTableCase : public ::testing::TestWithParam<TableCase> {};

TEST_P(TextTableCase, GivesEachTextBackByItsNumber) {
    TextStore store;
    TextTable table;
    for (const std::string& text : GetParam().texts) table.add(store, text);
    // Moving the store keeps the texts where they are.
    const TextStore kept = std::move(store);
    ASSERT_EQ(table.size(), GetParam().texts.size());
    for (std::size_t i = 0; i < table.size(); ++i) ASSERT_EQ(table[i], GetParam().texts[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Tables, TextTableCase, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::workbook
