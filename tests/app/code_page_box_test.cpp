/*
 * Checks that the code page picker is named "codepage", starts on GBK and cannot be typed into,
 * and that every entry it offers is accepted by the legacy converter and passes ASCII text through
 * unchanged.
 */
#include "app/code_page_box.h"

#include <gtest/gtest.h>

#include "encode/code_page.h"

namespace tervona::app {
namespace {

TEST(CodePageBox, StartsOnGbkAndOffersOnlyCodePagesTheConverterKnows) {
    CodePageBox box;
    EXPECT_EQ(box.objectName(), "codepage");
    EXPECT_EQ(box.currentText(), "GBK");
    EXPECT_FALSE(box.isEditable());
    for (int i = 0; i < box.count(); ++i) {
        const std::string page = box.itemText(i).toStdString();
        // Checked without a throw first, so an unknown page fails with its name instead of an
        // exception ending the test.
        EXPECT_NO_THROW(encode::toLegacyCodePage(u"ABC123", page)) << page;
        EXPECT_EQ(encode::toLegacyCodePage(u"ABC123", page), "ABC123") << page;
    }
    // Shows that GBK really converts non-ASCII text, here one character into two bytes.
    EXPECT_EQ(encode::toLegacyCodePage(u"中", "GBK"), "\xD6\xD0");
}

}  // namespace
}  // namespace tervona::app
