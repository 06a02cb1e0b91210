// The single save command with the operator's answers scripted.
#include "label/single_commands.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "label/label_error.h"
#include "label/picture_file.h"
#include "tests/label/label_pixels.h"
#include "tests/label/scripted_dialogs.h"
#include "tests/label/symbol_readers.h"

namespace tervona::label {
namespace {

using testing::ScriptedDialogs;

// Stopped at 09:08:07.006, giving the preset 20260307-090807 and the collision suffix _090807006.
Clock stoppedClock() {
    return [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 8, 7, 6)); };
}

// Each test gets a fresh folder, default settings and dialogs that answer nothing. With no answer
// the save dialog counts as cancelled, and messages get No.
class SingleSave : public ::testing::Test {
protected:
    // Files only, sorted by name, so the expected lists are in name order.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    LabelSettings settings;
};

TEST_F(SingleSave, DialogIsPresetWithTheTimeAndFilteredByType) {
    // The answer has no extension; the picture type supplies it.
    dialogs.saveAnswer = dir.filePath("a");
    runSingleSave("HELLO", settings, dialogs, stoppedClock());
    // The second save goes to the same base, but the JPG extension means no collision, so both
    // names stay plain.
    settings.cb_pic_type = PictureType::Jpg;
    runSingleSave("HELLO", settings, dialogs, stoppedClock());
    ASSERT_EQ(dialogs.saves.size(), 2u);
    EXPECT_EQ(dialogs.saves[0].presetName, "20260307-090807");
    EXPECT_EQ(dialogs.saves[0].filter, "PNG|*.PNG");
    EXPECT_EQ(dialogs.saves[1].filter, "JPG|*.JPG");
    EXPECT_EQ(files(), QStringList({"a.jpg", "a.png"}));
}

TEST_F(SingleSave, CancelWritesNothingAndAsksNothing) {
    // No saveAnswer means the dialog was cancelled: no label, no path and no question.
    const Create1Result result = runSingleSave("HELLO", settings, dialogs, stoppedClock());
    EXPECT_FALSE(result.label);
    EXPECT_FALSE(result.writtenPath);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(SingleSave, TwoSavesInTheSameMillisecondGiveTwoFiles) {
    dialogs.saveAnswer = dir.filePath("a");
    // Three saves to one name within the same stopped millisecond.
    const auto first = runSingleSave("FIRST", settings, dialogs, stoppedClock());
    const auto second = runSingleSave("SECOND", settings, dialogs, stoppedClock());
    const auto third = runSingleSave("THIRD", settings, dialogs, stoppedClock());
    EXPECT_EQ(*first.writtenPath, dir.filePath("a.png"));
    EXPECT_EQ(*second.writtenPath, dir.filePath("a_090807006.png"));
    EXPECT_EQ(*third.writtenPath, dir.filePath("a_090807006_2.png"));
    // Each file still holds its own label.
    EXPECT_EQ(testing::readQrCodes(QImage(*first.writtenPath)), std::vector<std::string>{"FIRST"});
    EXPECT_EQ(testing::readQrCodes(QImage(*second.writtenPath)), std::vector<std::string>{"SECOND"});
}

TEST_F(SingleSave, FolderQuestionOpensTheFolderOnYesOnly) {
    dialogs.saveAnswer = dir.filePath("a");
    runSingleSave("HELLO", settings, dialogs, stoppedClock());
    // The question comes after a successful save; the default No opens nothing.
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("保存完成，是否打开文件夹查看？")});
    EXPECT_TRUE(dialogs.opened.isEmpty());
    dialogs.messageAnswer = OperatorDialogs::Answer::Yes;
    runSingleSave("HELLO", settings, dialogs, stoppedClock());
    // On Yes the folder's absolute path is handed to the desktop.
    EXPECT_EQ(dialogs.opened, QStringList{QDir(dir.path()).absolutePath()});
}

TEST_F(SingleSave, FolderQuestionIsAnInformationWithYesAndNo) {
    dialogs.saveAnswer = dir.filePath("a");
    runSingleSave("HELLO", settings, dialogs, stoppedClock());
    ASSERT_EQ(dialogs.messageKinds.size(), 1u);
    EXPECT_EQ(dialogs.messageKinds[0].first, OperatorDialogs::Icon::Information);
    EXPECT_EQ(dialogs.messageKinds[0].second, OperatorDialogs::Buttons::YesNo);
}

TEST_F(SingleSave, TheLabelIsShownBeforeItsFileIsWrittenAndTheQuestionAsked) {
    dialogs.saveAnswer = dir.filePath("a");
    int shown = 0;
    QImage shownImage;
    const auto result = runSingleSave("HELLO", settings, dialogs, stoppedClock(),
                                      [&](const ComposedLabel& label) {
                                          ++shown;
                                          shownImage = label.image;
                                          EXPECT_TRUE(files().isEmpty());
                                          EXPECT_TRUE(dialogs.messages.isEmpty());
                                      });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownImage, result.label->image);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(SingleSave, ALabelWhoseFileCannotBeWrittenHasBeenShown) {
    // The folder "none" does not exist, so the write throws after the label is shown and no
    // question is asked.
    dialogs.saveAnswer = dir.filePath("none/a");
    bool shown = false;
    EXPECT_THROW(runSingleSave("HELLO", settings, dialogs, stoppedClock(),
                               [&](const ComposedLabel&) { shown = true; }),
                 LabelError);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SingleSave, CancelShowsNothingButRefillsEmptiedSizesAndMargins) {
    // Emptied fields are refilled with their defaults even though the dialog is cancelled.
    settings.edt_size_w = settings.edt_margin_t = settings.edt_margin_b = "";
    bool shown = false;
    runSingleSave("HELLO", settings, dialogs, stoppedClock(), [&](const ComposedLabel&) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(settings.edt_size_w, "200");
    EXPECT_EQ(settings.edt_margin_t, "20");
    EXPECT_EQ(settings.edt_margin_b, "20");
}

TEST_F(SingleSave, CorrectedFieldsAreShownBeforeTheSaveDialogAsks) {
    settings.edt_size_w = settings.edt_margin_t = "";
    settings.edt_all_h = "10";
    std::vector<LabelSettings> shownFields;
    std::size_t savesAsked = 99;
    // Records how many field updates had been shown when the dialog opened. The 99 stays if the
    // dialog never opens, failing the check below.
    dialogs.whenSaveAsked = [&] { savesAsked = shownFields.size(); };
    dialogs.saveAnswer.reset();
    // No show callback; the second callback receives the corrected fields.
    runSingleSave("HELLO", settings, dialogs, stoppedClock(), {},
                  [&](const LabelSettings& fields) { shownFields.push_back(fields); });
    ASSERT_EQ(shownFields.size(), 1u);
    EXPECT_EQ(savesAsked, 1u);  // shown before the dialog, not after it
    EXPECT_EQ(shownFields[0].edt_size_w, "200");
    EXPECT_EQ(shownFields[0].edt_margin_t, "20");
    // The height of 10 was too small and is raised, and the caller's settings hold the same raised
    // value.
    EXPECT_NE(shownFields[0].edt_all_h, "10");  // phase 1 raised the height
    EXPECT_EQ(shownFields[0].edt_all_h, settings.edt_all_h);
}

TEST_F(SingleSave, WrittenFileIsTheComposedLabel) {
    dialogs.saveAnswer = dir.filePath("label");
    const auto result = runSingleSave("HELLO", settings, dialogs, stoppedClock());
    const QImage written(*result.writtenPath);
    ASSERT_EQ(written.size(), result.label->image.size());
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB888), result.label->image);
    // The height field ends up equal to the composed picture's pixel height.
    EXPECT_EQ(settings.edt_all_h.toInt(), result.label->geometry.pictureHeightPx);
}

TEST_F(SingleSave, ALogoThatIsNotAJpegStopsTheLabelAndWritesNothing) {
    const QString logo = dir.filePath("logo.jpg");
    // PNG bytes under a .jpg name; the label stops with LabelError, and only the logo file
    // remains.
    QImage(20, 20, QImage::Format_RGB888).save(logo, "PNG");
    settings.cb_logo = true;
    settings.label_logo = logo;
    dialogs.saveAnswer = dir.filePath("a");
    EXPECT_THROW(runSingleSave("HELLO", settings, dialogs, stoppedClock()), LabelError);
    EXPECT_EQ(files(), QStringList{"logo.jpg"});
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SingleSave, AMissingLogoIsSkipped) {
    settings.cb_logo = true;
    settings.label_logo = dir.filePath("gone.jpg");
    // A logo path that does not exist is ignored: the image equals one made without a logo.
    const QImage withMissingLogo = runSinglePreview("HELLO", settings).label->image;
    settings.cb_logo = false;
    EXPECT_EQ(runSinglePreview("HELLO", settings).label->image, withMissingLogo);
}

TEST_F(SingleSave, AJpegLogoSitsInTheSymbolsCentre) {
    QImage red(16, 16, QImage::Format_RGB888);
    red.fill(QColor(220, 20, 20));
    // The returned path has .jpg appended to "logo".
    const QString logo = writeLabelPicture(red, PictureType::Jpg, dir.filePath("logo"));
    settings.cb_logo = true;
    settings.label_logo = logo;
    const auto label = runSinglePreview("HELLO", settings).label.value();
    // 100 pixels in from the symbol's left and top edges; the tolerance of 15 allows for JPEG
    // loss.
    const QRgb centre = label.image.pixel(label.geometry.centreOffsetPx + 100, label.geometry.borderPx + 100);
    EXPECT_NEAR(qRed(centre), 220, 15);
    EXPECT_NEAR(qGreen(centre), 20, 15);
    // The note below is still drawn in the palette colour, not in the frame's white.
    const auto& g = label.geometry;
    // The area below the symbol's 200 pixels down to the picture's bottom, where the note is
    // drawn.
    const QRect noteArea(0, g.borderPx + 200, g.pictureWidthPx, g.pictureHeightPx - g.borderPx - 200);
    EXPECT_FALSE(testing::boundsOf(label.image, qRgb(0, 0, 0), noteArea).isEmpty());
}

}  // namespace
}  // namespace tervona::label
