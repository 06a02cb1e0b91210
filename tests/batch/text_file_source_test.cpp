// The text source: the decoding of its files, and the items made from a
// content file and a notes file.
#include "batch/text_file_source.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <tuple>

#include "label/label_error.h"
#include "settings/text_file.h"

namespace tervona::batch {
namespace {

// The two lines "标签1" and "标签2" in each encoding a content file may have.
struct EncodingCase {
    const char* name;
    QByteArray bytes;
};

// The lines joined by CRLF and encoded as UTF-8 with no byte order mark. Two of the cases put a
// mark in front of these same bytes or leave them bare.
const QByteArray kUtf8Lines = QStringLiteral("标签1\r\n标签2").toUtf8();

// Builds the same text as UTF-16 with its byte order mark first. Each 16-bit unit is written high
// byte first for big-endian and low byte first otherwise. One QChar per character is enough
// because every character here fits in one UTF-16 unit.
QByteArray utf16(bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : QStringLiteral("标签1\r\n标签2")) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        // Each byte goes in through a pointer with a length of 1, because the high byte of "1", CR
        // and LF is zero. A bare char pointer would stop at that NUL.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

class TextEncodingTest : public ::testing::TestWithParam<EncodingCase> {
protected:
    // Every test gets a fresh temporary directory, removed together with the fixture.
    QTemporaryDir dir;
};

TEST_P(TextEncodingTest, DecodesByMarkThenUtf8ThenLegacyCodePage) {
    const QString path = dir.filePath("content.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    file.close();
    // GBK is passed as the legacy code page, the last decoding tried for a file that has no mark.
    TextFileSource source(path, {}, {}, settings::TextCodec("GBK"));
    // open() counts lines. The CRLF split gives two items in every encoding.
    ASSERT_EQ(source.open(), 2);
    EXPECT_EQ(source.item(1).content, QStringLiteral("标签1"));
    EXPECT_EQ(source.item(2).content, QStringLiteral("标签2"));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextEncodingTest,
    ::testing::Values(EncodingCase{"Utf8WithMark", QByteArray("\xEF\xBB\xBF") + kUtf8Lines},
                      EncodingCase{"Utf16LittleEndianWithMark", utf16(false)},
                      EncodingCase{"Utf16BigEndianWithMark", utf16(true)},
                      EncodingCase{"Utf8WithoutMark", kUtf8Lines},
                      EncodingCase{"GbkWithoutMark", QByteArray("\xB1\xEA\xC7\xA9" "1\r\n\xB1\xEA\xC7\xA9" "2")}),
    [](const auto& info) { return std::string(info.param.name); });

// Item k of a content file and a notes file, as the listing shows it.
struct ItemsCase {
    const char* name;
    QByteArray content;
    std::optional<QByteArray> notes;  // nothing: no notes file
    // What the tick function passed to the source returns, that is, whether notes name the
    // pictures.
    bool nameFromNote;
    std::vector<BatchItem> items;
};

class TextItemsTest : public ::testing::TestWithParam<ItemsCase> {
protected:
    // The QFile is closed when it leaves scope, so the bytes are on disk before the source opens
    // the path. The absolute path is returned.
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir dir;
};

TEST_P(TextItemsTest, ItemsFollowTheLinesOfBothFiles) {
    const ItemsCase& c = GetParam();
    const QString content = write("content.txt", c.content);
    // Without notes, the source is given the path of a file that is never created, so it sees a
    // missing notes file.
    const QString notes = c.notes ? write("notes.txt", *c.notes) : dir.filePath("missing.txt");
    TextFileSource source(content, notes, [&] { return c.nameFromNote; }, settings::TextCodec("GBK"));
    // The item count follows the content file alone. In "a\r\n\r\nc\r\n" the empty middle line is
    // an item, while the trailing CRLF adds none.
    ASSERT_EQ(source.open(), int(c.items.size()));
    for (int k = 1; k <= int(c.items.size()); ++k) {
        const BatchItem item = source.item(k);
        const BatchItem& expected = c.items[std::size_t(k - 1)];
        EXPECT_EQ(item.content, expected.content) << "item " << k;
        EXPECT_EQ(item.pictureName, expected.pictureName) << "item " << k;
        EXPECT_EQ(item.noteAction, expected.noteAction) << "item " << k;
    }
    // close() is called only after every item has been read, since item() reads from the opened
    // source.
    source.close();
}

// ticksNote is always false here, but the test does not compare that field.
BatchItem item(QString content, QString name, NoteAction note) { return {content, name, note, false}; }

// The cases show these rules. The picture name is the note line passed through NameVerify when the
// tick is on and a note line exists; otherwise it is the item number. Note lines give set(),
// including empty ones. Items past the last note line get clear(). A missing or empty notes file
// gives keep(). Note lines past the content are ignored. Equal notes give equal names, with
// nothing making them unique.
INSTANTIATE_TEST_SUITE_P(
    Files, TextItemsTest,
    ::testing::Values(
        ItemsCase{"ThreeLinesOneNote", "a\r\nb\r\nc", QByteArray("N1"), true,
                  {item("a", "N1", NoteAction::set("N1")), item("b", "2", NoteAction::clear()),
                   item("c", "3", NoteAction::clear())}},
        ItemsCase{"NotesNameNothingWithoutTheTick", "a\r\nb", QByteArray("N1\r\nN2"), false,
                  {item("a", "1", NoteAction::set("N1")), item("b", "2", NoteAction::set("N2"))}},
        ItemsCase{"NotesLongerThanContentAreIgnored", "a", QByteArray("N1\r\nN2\r\nN3"), true,
                  {item("a", "N1", NoteAction::set("N1"))}},
        ItemsCase{"NoteNamesPassNameVerify", "a", QByteArray("x/y:z"), true,
                  {item("a", "x_y_z", NoteAction::set("x/y:z"))}},
        ItemsCase{"EmptyNoteLineGivesAnEmptyName", "a\nb", QByteArray("\nN2"), true,
                  {item("a", "", NoteAction::set("")), item("b", "N2", NoteAction::set("N2"))}},
        ItemsCase{"EqualNotesGiveEqualNames", "a\nb", QByteArray("N\nN"), true,
                  {item("a", "N", NoteAction::set("N")), item("b", "N", NoteAction::set("N"))}},
        ItemsCase{"EmptyContentLineIsAnItem", "a\r\n\r\nc\r\n", std::nullopt, true,
                  {item("a", "1", NoteAction::keep()), item("", "2", NoteAction::keep()),
                   item("c", "3", NoteAction::keep())}},
        ItemsCase{"EmptyNotesFileKeepsTheNote", "a", QByteArray(""), true,
                  {item("a", "1", NoteAction::keep())}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty content file ends the run with no items: open() returns nullopt rather than 0, and it
// does not throw.
TEST(TextFileSource, ContentFileWithoutLinesEndsTheRunSilently) {
    QTemporaryDir dir;
    QFile file(dir.filePath("empty.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TextFileSource source(file.fileName(), {}, {}, settings::TextCodec("GBK"));
    EXPECT_EQ(source.open(), std::nullopt);
}

// A content or notes file that cannot be read whole ends the run with a
// message naming the file and what is wrong with it; a pipe does not block,
// and memory stays bounded whatever the file is.
struct UnreadableCase {
    const char* name;
    // Creates the unreadable thing at the given path before the source is made.
    std::function<void(const QString& path)> make;
    // Text the error message must contain, beside the quoted path.
    QString says;
};

// Each kind of unreadable file is run twice, once as the content file and once as the notes file
// beside a readable content file.
class UnreadableTextFile : public ::testing::TestWithParam<std::tuple<UnreadableCase, bool>> {};

TEST_P(UnreadableTextFile, IsNamedInTheMessageWithWhatIsWrong) {
    const auto& [c, asNotes] = GetParam();
    QTemporaryDir dir;
    const QString good = dir.filePath("good.txt"), bad = dir.filePath("bad.txt");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\r\n");
    file.close();
    c.make(bad);
    // When the bad file is the content file, the notes path is an empty QString, so no notes file
    // is used.
    TextFileSource source(asNotes ? good : bad, asNotes ? bad : QString(), {}, settings::TextCodec("GBK"));
    try {
        source.open();
        ADD_FAILURE() << "an unreadable file was read";
    } catch (const label::LabelError& error) {
        // The message names the path between Chinese quotation marks.
        EXPECT_TRUE(error.message().contains(QStringLiteral("“") + bad + QStringLiteral("”"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(c.says)) << error.message().toStdString();
    }
}

// The cases are a folder, a FIFO, a link to an endless device, and a file past the size limit. The
// FIFO has no writer, so the source must refuse it without opening it for reading or the test
// would hang. The link must be refused without reading to the end.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableTextFile,
    ::testing::Combine(
        ::testing::Values(
            UnreadableCase{"Folder", [](const QString& p) { QDir().mkpath(p); }, QStringLiteral("是文件夹")},
            UnreadableCase{"Fifo", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
                           QStringLiteral("不是普通文件")},
            UnreadableCase{"LinkToDevZero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); },
                           QStringLiteral("不是普通文件")},
            UnreadableCase{"LargerThanTheLimit",
                           [](const QString& p) {
                               QFile file(p);
                               // resize() extends the file to the limit plus one MB without
                               // writing that much data. The message therefore reports one MB more
                               // than the limit.
                               ASSERT_TRUE(file.open(QIODevice::WriteOnly) &&
                                           file.resize(settings::kTextFileLimitBytes + (qint64(1) << 20)));
                           },
                           QStringLiteral("有 257.0 MB，超过可读取的上限 256.0 MB")}),
        ::testing::Bool()),
    [](const auto& info) {
        // The fixture's Bool is appended to the case name, so every case gets both an AsNotes and
        // an AsContent test.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "AsNotes" : "AsContent");
    });

}  // namespace
}  // namespace tervona::batch
