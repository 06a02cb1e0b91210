// The operator's message for a label that failed, and the one-line form of
// contents it quotes.
#include "batch/verify/verify_message.h"
#include "batch/verify/symbology_readers.h"
#include "encode/symbology_table.h"

#include <gtest/gtest.h>

namespace tervona::verify {
namespace {

VerifyResult failed(std::optional<QString> found, std::vector<FailureCause> causes) {
    VerifyResult result;
    result.verdict = Verdict::Failed;
    result.found = std::move(found);
    result.causes = std::move(causes);
    result.contrastPercent = 11;
    result.pixelsPerModule = 0.81;
    return result;
}

struct MessageCase {
    const char* name;
    int item;
    QString content;
    VerifyResult result;
    QString message;
};

// Fifty digits. The expected message shows the content cut to 40 characters plus "…", while the
// found text, 30 characters long, is quoted whole.
const QString kLong = QString("0123456789").repeated(5);

// With item 0 (the last case), the message leaves out the label number.
const MessageCase kMessages[] = {
    {"LogoNothingFound", 7, "https://tervona.cn/p/12", failed(std::nullopt, {FailureCause::LogoOverSymbol}),
     "第 7 个标签校验未通过，没有输出。\r内容：https://tervona.cn/p/12\r识读结果：未识读到条码\r"
     "可能原因：LOGO 遮挡了条码"},
    {"LightColour", 1, "中文内容", failed(std::nullopt, {FailureCause::LightColour}),
     "第 1 个标签校验未通过，没有输出。\r内容：中文内容\r识读结果：未识读到条码\r"
     "可能原因：颜色过浅（与白色的对比度 11%，至少需要 40%）"},
    {"SmallModulesAndLogo", 3, "SMALL", failed(std::nullopt, {FailureCause::SmallModules, FailureCause::LogoOverSymbol}),
     "第 3 个标签校验未通过，没有输出。\r内容：SMALL\r识读结果：未识读到条码\r"
     "可能原因：模块小于 2 像素（约 0.8 像素），请加大条码尺寸；LOGO 遮挡了条码"},
    {"OtherTextFoundLongContentCut", 12, kLong, failed(kLong.left(30), {}),
     "第 12 个标签校验未通过，没有输出。\r内容：" + kLong.left(40) + "…\r识读结果：识读出“" + kLong.left(30) +
         "”\r可能原因：不明"},
    {"SingleCommandNamesNoItem", 0, "A", failed(std::nullopt, {FailureCause::NoSymbol}),
     "标签校验未通过，没有输出。\r内容：A\r识读结果：未识读到条码\r"
     "可能原因：条码库未能生成条码（内容为空、过长或含该类型不接受的字符）"},
};

class FailureMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FailureMessage, NamesItemContentFindingAndCauses) {
    const MessageCase& c = GetParam();
    // "GBK" is the code page that the message for unheld characters names.
    EXPECT_EQ(verifyFailureMessage(c.item, c.content, c.result, "GBK"), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FailureMessageCauses, UnheldCharactersSayWhetherTheyBecameQuestionMarksOrWereDropped) {
    // unheldBecameQuestionMarks decides which of the two endings below the message takes.
    VerifyResult zint = failed(QString("???? 100"), {FailureCause::UnheldCharacters});
    zint.unheldBecameQuestionMarks = true;
    EXPECT_TRUE(verifyFailureMessage(2, "ราคา 100", zint, "GBK")
                    .endsWith("识读出“???? 100”\r可能原因：内容中有代码页 GBK 无法表示的字符（已变为“?”）"));
    const VerifyResult qr = failed(QString("123"), {FailureCause::UnheldCharacters});
    EXPECT_TRUE(verifyFailureMessage(2, "A1B2C3", qr, "GBK")
                    .endsWith("可能原因：内容中有所选类型的编码无法表示的字符（已被舍去）"));
}

// The note names exactly the entries without a reader, in list order, and
// goes once every entry has one.
TEST(NotVerifiedNote, CountsTheLabelsAndNamesTheSymbologiesWithoutAReader) {
    // With no labels left unverified, there is no note.
    EXPECT_EQ(notVerifiedNote(0), "");
    QStringList unread;
    // Collects the captions of the entries that have no reader, in entry order, decoding each
    // caption from UTF-8.
    for (int i = 0; i < int(encode::symbologyEntries().size()); ++i)
        if (!symbologyReader(i)) unread << QString::fromUtf8(encode::symbologyEntry(i)->caption.data(),
                                                             int(encode::symbologyEntry(i)->caption.size()));
    EXPECT_FALSE(unread.contains("PDF417"));
    EXPECT_FALSE(unread.contains("Data Matrix"));
    if (unread.isEmpty())  // every symbology reads; only GS1 Code One does not yet
        EXPECT_EQ(notVerifiedNote(25), "有 25 个标签无法识读（GS1 数据的 CODE ONE），未经校验。");
    else
        EXPECT_EQ(notVerifiedNote(25),
                  QString("有 25 个标签的条码类型（%1）无法识读，未经校验。").arg(unread.join("、")));
}

}  // namespace
}  // namespace tervona::verify
