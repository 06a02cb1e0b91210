// Batch runs from the main window with the operator's answers scripted: the
// labels written are read back, and the window shows what the run did.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/batch_commands.h"
#include "app/folder_window.h"
#include "app/journal_window.h"
#include "batch/batch_run.h"
#include "batch/journal/label_journal.h"
#include <QTableWidget>
#include "print/windows/radio_group.h"
#include "tests/app/main_window_fixture.h"
#include "tests/label/symbol_readers.h"

namespace tervona::app::testing {
namespace {

// The folder browser answers the output folder.
class BatchDialogs : public WindowDialogs {
public:
    // An empty answer stands for a cancelled browse. Each question is counted, so tests can tell
    // whether the folder was asked for.
    std::optional<QString> folderAnswer;
    int folderQuestions = 0;
    std::optional<QString> chooseFolder(const QString&, const QString&) override {
        ++folderQuestions;
        return folderAnswer;
    }
};

class BatchWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(out.isValid());
        // The base fixture's window is destroyed first, then rebuilt on batchDialogs so folder
        // questions and messages reach this fixture. The folder answer is set before any test
        // clicks.
        window.reset();
        window = std::make_unique<TfrmMain>(batchDialogs, folder.path() + "/");
        window->show();
        batchDialogs.folderAnswer = out.path();
    }

    void serial(const QString& start, int quantity) {
        control<QCheckBox>("cb_autoadd")->setChecked(true);
        control<QLineEdit>("edt_start")->setText(start);
        control<QLineEdit>("edt_qty")->setText(QString::number(quantity));
    }
    // Sources are written into the output folder itself. written() lists only .png and .jpg files,
    // so .txt and .csv sources there are not counted.
    QString writeFile(const char* name, const QByteArray& bytes) {
        QFile file(out.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Sorted by name, so expected lists follow name order: "3.png" comes before "same.png".
    QStringList written() const { return QDir(out.path()).entryList({"*.png", "*.jpg"}, QDir::Files, QDir::Name); }
    std::string decoded(const QString& name) const {
        const std::vector<std::string> codes = label::testing::readQrCodes(QImage(out.filePath(name)));
        // Anything but exactly one symbol is reported as a count, which never equals a label's
        // text.
        return codes.size() == 1 ? codes[0] : "<" + std::to_string(codes.size()) + " symbols>";
    }

    QTemporaryDir out;
    BatchDialogs batchDialogs;
};

TEST_F(BatchWindowTest, SerialRunWritesReadableLabelsWithTheirNotes) {
    serial("ABC0000000000001", 3);
    control<QCheckBox>("cb_autonote")->setChecked(true);
    // A note width of 3 pads the item number: item 3 gets the note "003", as the note field shows
    // after the run.
    control<QLineEdit>("edt_notebits")->setText("3");
    control<QPushButton>("btn_start_v")->click();

    EXPECT_EQ(written(), QStringList({"ABC0000000000001.png", "ABC0000000000002.png", "ABC0000000000003.png"}));
    for (int k = 1; k <= 3; ++k) {
        const QString name = QString("ABC000000000000%1").arg(k);
        EXPECT_EQ(decoded(name + ".png"), name.toStdString());
        // The note "00k" is drawn under the symbol: dark pixels below it.
        const QImage picture(out.filePath(name + ".png"));
        bool noteDrawn = false;
        for (int y = 212; y < picture.height() && !noteDrawn; ++y)
            for (int x = 0; x < picture.width() && !noteDrawn; ++x) noteDrawn = qGray(picture.pixel(x, y)) < 128;
        EXPECT_TRUE(noteDrawn) << name.toStdString();
    }
    // The run ends with one completion message and leaves the window on the last item: its content
    // in Memo1, its note in edt_note and the note box ticked.
    EXPECT_EQ(batchDialogs.messages, QStringList{QStringLiteral("3 个全部完成，是否打开文件夹查看？")});
    EXPECT_EQ(control<QLabel>("lb_progress")->text(), "3 / 3");
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 3);
    EXPECT_EQ(control<QPlainTextEdit>("Memo1")->toPlainText(), "ABC0000000000003");
    EXPECT_EQ(control<QLineEdit>("edt_note")->text(), "003");
    EXPECT_TRUE(control<QCheckBox>("cb_note")->isChecked());
}

TEST_F(BatchWindowTest, TextRunNamesByNotesAndTimeStampsDuplicates) {
    control<QLabel>("lb_tfile")->setText(writeFile("content.txt", "first\r\nsecond\r\nthird\r\n"));
    // Three content lines but two note lines. Items with a note are named by it, and a repeated
    // note gets an underscore and nine digits. The item without a note is named by its number.
    control<QLabel>("lb_tfile_t")->setText(writeFile("notes.txt", "same\r\nsame\r\n"));
    control<QPushButton>("btn_start_v")->click();

    const QStringList files = written();
    ASSERT_EQ(files.size(), 3) << files.join(", ").toStdString();
    EXPECT_EQ(files[0], "3.png");
    EXPECT_EQ(files[1], "same.png");
    // Only the nine-digit shape of the stamp is checked, since its value depends on the clock.
    EXPECT_TRUE(QRegularExpression("^same_\\d{9}\\.png$").match(files[2]).hasMatch()) << files[2].toStdString();
    EXPECT_EQ(decoded("same.png"), "first");
    EXPECT_EQ(decoded(files[2]), "second");
    EXPECT_EQ(decoded("3.png"), "third");
    // Item 3 has no note line: the note is emptied.
    EXPECT_EQ(control<QLineEdit>("edt_note")->text(), "");
}

TEST_F(BatchWindowTest, WorkbookRunKeepsLinesOfACellAndSetsEachNote) {
    // The quoted first cell keeps its CR LF inside the content. The second column names the file,
    // with '/' turned into '_'. The last row has a single cell and makes no label.
    control<QLabel>("lb_xfile")->setText(writeFile("sheet.csv", "\"line1\r\nline2\",multi,first note\nplain,a/b,\nx\n"));
    control<QPushButton>("btn_start_v")->click();

    EXPECT_EQ(written(), QStringList({"a_b.png", "multi.png"}));
    EXPECT_EQ(decoded("multi.png"), "line1\r\nline2");
    EXPECT_EQ(decoded("a_b.png"), "plain");
    EXPECT_EQ(batchDialogs.messages, QStringList{QStringLiteral("2 个全部完成，是否打开文件夹查看？")});
    // The empty third cell of the last row empties the note; the hourglass is gone.
    EXPECT_EQ(control<QLineEdit>("edt_note")->text(), "");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BatchWindowTest, UnreadableWorkbookShowsItsReasonAndWritesNothing) {
    // A short prefix followed by 64 filler bytes, so the file cannot be read as a workbook.
    control<QLabel>("lb_xfile")->setText(writeFile("damaged.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(64, 'x')));
    control<QPushButton>("btn_start_v")->click();

    EXPECT_TRUE(written().isEmpty());
    ASSERT_EQ(batchDialogs.messages.size(), 1);
    EXPECT_TRUE(batchDialogs.messages[0].startsWith(QStringLiteral("表格调用出错！\r该表格文件")))
        << batchDialogs.messages[0].toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BatchWindowTest, SettingsChangedDuringTheRunApplyToTheNextItems) {
    serial("X001", 3);
    QProgressBar* progress = control<QProgressBar>("ProgressBar1");
    // The type changes as item 1 completes, so item 1 stays PNG while items 2 and 3 use JPG. The
    // settings are read again for each item.
    QObject::connect(progress, &QProgressBar::valueChanged, [this](int done) {
        if (done == 1) control<QComboBox>("cb_pic_type")->setCurrentIndex(0);  // JPG
    });
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(written(), QStringList({"X001.png", "X002.jpg", "X003.jpg"}));
    EXPECT_EQ(decoded("X002.jpg"), "X002");
}

TEST_F(BatchWindowTest, CancelStopsBeforeTheNextItemAndKeepsTheFilesMade) {
    serial("C001", 5);
    QObject::connect(control<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, [this](int done) {
        // The cancel is clicked as item 2 completes, so no third file is made and the progress
        // label stops at 2 of 5.
        if (done == 2) control<QPushButton>("btn_cancel")->click();
    });
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(written(), QStringList({"C001.png", "C002.png"}));
    EXPECT_EQ(batchDialogs.messages, QStringList{QStringLiteral("取消成功！")});
    EXPECT_EQ(control<QLabel>("lb_progress")->text(), "2 / 5");
}

TEST_F(BatchWindowTest, LabelThatCannotBeMadeStopsTheRunAndKeepsEarlierFiles) {
    control<QComboBox>("cb_codetype")->setCurrentIndex(10);  // Code 49 has no Chinese
    control<QLabel>("lb_tfile")->setText(writeFile("content.txt", QStringLiteral("ABC\r\n汉字内容\r\nDEF").toUtf8()));
    control<QPushButton>("btn_start_v")->click();
    // Only item 1 is written: item 2 fails and item 3 is never tried. The message counts items
    // from 1 and quotes the failing content.
    EXPECT_EQ(written(), QStringList({"1.png"}));
    ASSERT_EQ(batchDialogs.messages.size(), 1);
    EXPECT_TRUE(batchDialogs.messages[0].startsWith(QStringLiteral("第 2 个二维码无法生成")))
        << batchDialogs.messages[0].toStdString();
    EXPECT_TRUE(batchDialogs.messages[0].contains(QStringLiteral("内容：汉字内容")));
}

// The window takes clicks a few times a second during a run, not for every
// item: a click on "取消" waiting among the window's events still stops it.
TEST_F(BatchWindowTest, CancelClickedThroughTheEventQueueStopsALongRun) {
    // With 5000 items the queued click is handled mid-run. The test only bounds the number of
    // files and requires the progress label to match it.
    serial("Q0001", 5000);
    // singleShot(0) queues the click, so it runs only when the run processes events, not before
    // the run starts.
    QTimer::singleShot(0, control<QPushButton>("btn_cancel"), &QPushButton::click);
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(batchDialogs.messages, QStringList{QStringLiteral("取消成功！")});
    EXPECT_GT(written().size(), 0);
    EXPECT_LT(written().size(), 5000);
    EXPECT_EQ(control<QLabel>("lb_progress")->text(), QStringLiteral("%1 / 5000").arg(written().size()));
}

TEST_F(BatchWindowTest, NoSourceAsksForTheFolderFirst) {
    // With no serial and no file chosen, the folder is still asked for, exactly once, before the
    // run refuses with a single message.
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(batchDialogs.folderQuestions, 1);
    EXPECT_EQ(batchDialogs.messages, QStringList{QStringLiteral("无法生成二维码，请先选择文件。")});
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(BatchWindowTest, StartCommandsAndSingleCommandsAreRefusedDuringARun) {
    serial("R001", 2);
    QStringList disabled;
    // The hook runs when the window shows its message. At that point the five start and single
    // commands must be disabled, cancel must be enabled, and a start click must make no second
    // run.
    batchDialogs.whenAsked = [&](const QString&) {
        for (const char* name : {"btn_start_v", "btn_batch_print", "btn_create", "btn_savepic", "btn_print"})
            if (!control<QPushButton>(name)->isEnabled()) disabled << name;
        EXPECT_TRUE(control<QPushButton>("btn_cancel")->isEnabled());
        control<QPushButton>("btn_start")->click();  // as Timer_batch would: refused
    };
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(disabled, QStringList({"btn_start_v", "btn_batch_print", "btn_create", "btn_savepic", "btn_print"}));
    EXPECT_EQ(batchDialogs.messages.size(), 1);  // the second start made no run
    EXPECT_TRUE(control<QPushButton>("btn_start_v")->isEnabled());
    // After the run the commands are enabled again, including the single-save menu entry.
    EXPECT_TRUE(window->menu().N_single_save->isEnabled());
}

TEST_F(BatchWindowTest, MissingDefaultFolderWarnsAndShowsThePolicyWindow) {
    serial("D001", 2);
    TfrmFolder& policy = window->batchCommands().folderWindow();
    // Policy item 1 is chosen while no folder has been set for it, so the start warns and shows
    // the policy window.
    policy.rg_folders->setItemIndex(1);
    bool shown = false;
    batchDialogs.whenAsked = [&](const QString&) {
        // Queued, so the check runs after the policy window has been shown following the warning;
        // reject() then closes it.
        QTimer::singleShot(0, &policy, [&] {
            shown = policy.isVisible();
            policy.reject();
        });
    };
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(batchDialogs.messages, QStringList{QStringLiteral("默认文件夹不存在，请重新设置")});
    EXPECT_TRUE(shown);
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(BatchWindowTest, PolicyWindowKeepsItsChoiceInFolderDll) {
    TfrmFolder& policy = window->batchCommands().folderWindow();
    EXPECT_EQ(policy.lb_folder->text(), QStringLiteral("默认文件夹"));
    EXPECT_EQ(policy.rg_folders->itemIndex(), 0);
    // Browsing goes through chooseFolder, which answers the output folder; the label shows it with
    // a trailing slash.
    policy.btn_folder->click();
    EXPECT_EQ(policy.lb_folder->text(), out.path() + "/");
    policy.rg_folders->setItemIndex(1);
    policy.btn_OK->click();
    QFile file(folder.filePath("folder.dll"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // folder.dll holds the chosen item, then the folder, each followed by CR LF.
    EXPECT_EQ(file.readAll(), ("1\r\n" + out.path() + "/\r\n").toUtf8());

    // The next start reads it back; the default folder then needs no question.
    window.reset();
    // A new window on the same data folder reads folder.dll back. Under policy item 1 the run
    // writes straight into the folder, so the question count stays at the single browse.
    window = std::make_unique<TfrmMain>(batchDialogs, folder.path() + "/");
    EXPECT_EQ(window->batchCommands().folderWindow().policy(), (batch::FolderPolicy{1, out.path() + "/"}));
    serial("P001", 1);
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(written(), QStringList{"P001.png"});
    EXPECT_EQ(batchDialogs.folderQuestions, 1);  // only the browse above
}


// The run report beside the pictures, read back as CSV: the rows without the
// byte order mark and the header.
QList<QStringList> reportRows(const QString& folder) {
    // Exactly one report is expected. Otherwise a single row naming the count is returned, so the
    // comparison fails and shows that count.
    const QStringList reports = QDir(folder).entryList({QStringLiteral("清单_*.csv")}, QDir::Files);
    if (reports.size() != 1) return {{QStringLiteral("<%1 reports>").arg(reports.size())}};
    QFile file(QDir(folder).filePath(reports[0]));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Fields are split on plain commas, so a content holding a comma or quotes would not come back
    // as one field. The contents used in these tests contain neither.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("序号,内容,备注,文件,校验,等级"));
    QList<QStringList> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) rows << lines[i].split(',');
    return rows;
}

TEST_F(BatchWindowTest, VerificationStopsAtALabelThatDoesNotScanBeforeWritingIt) {
    control<QComboBox>("cb_codetype")->setCurrentIndex(6);  // zint's QR Code: the code page has no Thai
    control<QCheckBox>("cb_verify")->setChecked(true);
    control<QCheckBox>("cb_report")->setChecked(true);
    control<QCheckBox>("cb_note")->setChecked(false);
    // Item 2 fails verification before it is written. The report keeps only item 1, and edt_from
    // is left on 2.
    control<QLabel>("lb_tfile")->setText(writeFile("content.txt", QStringLiteral("ABC\r\nราคา 100\r\nDEF").toUtf8()));
    control<QPushButton>("btn_start_v")->click();

    EXPECT_EQ(written(), QStringList({"1.png"}));
    EXPECT_EQ(decoded("1.png"), "ABC");
    ASSERT_EQ(batchDialogs.messages.size(), 1);
    EXPECT_TRUE(batchDialogs.messages[0].contains(QStringLiteral("ราคา 100"))) << batchDialogs.messages[0].toStdString();
    EXPECT_TRUE(batchDialogs.messages[0].contains(QStringLiteral("2"))) << batchDialogs.messages[0].toStdString();
    EXPECT_EQ(reportRows(out.path()), QList<QStringList>({{"1", "ABC", "", "1.png", QStringLiteral("通过"), "A"}}));
    // Pressing start again goes on from the label that failed.
    EXPECT_EQ(control<QLineEdit>("edt_from")->text(), "2");
}

TEST_F(BatchWindowTest, ReportListsEveryItemWithItsFileAndVerdict) {
    serial("V001", 3);
    control<QCheckBox>("cb_verify")->setChecked(true);
    control<QCheckBox>("cb_report")->setChecked(true);
    control<QCheckBox>("cb_note")->setChecked(false);
    control<QPushButton>("btn_start_v")->click();
    const QList<QStringList> rows = reportRows(out.path());
    ASSERT_EQ(rows.size(), 3);
    for (int k = 1; k <= 3; ++k) {
        const QString name = QStringLiteral("V00%1").arg(k);
        EXPECT_EQ(rows[k - 1], QStringList({QString::number(k), name, "", name + ".png", QStringLiteral("通过"), "A"}));
        EXPECT_EQ(decoded(name + ".png"), name.toStdString());
    }
    // A run that completes sets the resume point back to 1.
    EXPECT_EQ(control<QLineEdit>("edt_from")->text(), "1");
}

TEST_F(BatchWindowTest, CompletionSaysOnceHowManyLabelsWereNotVerified) {
    // GS1 Code One: the one kind of label our readers do not read back yet.
    serial("(01)06901234567892(21)001", 3);
    control<QComboBox>("cb_codetype")->setCurrentIndex(8);
    control<QCheckBox>("cb_gs1")->setChecked(true);
    control<QCheckBox>("cb_verify")->setChecked(true);
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(written().size(), 3);
    ASSERT_EQ(batchDialogs.messages.size(), 1);
    // The count of unverified labels is stated once in the single completion message, not once per
    // label.
    EXPECT_EQ(batchDialogs.messages[0].count(QStringLiteral("未经校验")), 1);
    EXPECT_TRUE(batchDialogs.messages[0].contains(QStringLiteral("有 3 个标签"))) << batchDialogs.messages[0].toStdString();
}

TEST_F(BatchWindowTest, RunCancelledAfterItemFourFinishesFromItemFiveWhenStartedAgain) {
    serial("R001", 10);
    control<QCheckBox>("cb_report")->setChecked(true);
    // The connection is kept so the cancel hook can be removed before the second start.
    const QMetaObject::Connection cancelAtFour = QObject::connect(
        control<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, [this](int done) {
            if (done == 4) control<QPushButton>("btn_cancel")->click();
        });
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(written(), QStringList({"R001.png", "R002.png", "R003.png", "R004.png"}));
    EXPECT_EQ(reportRows(out.path()).size(), 4);
    ASSERT_EQ(control<QLineEdit>("edt_from")->text(), "5");
    QObject::disconnect(cancelAtFour);
    // R004.png's modification time is recorded to show that the resumed run does not write it
    // again.
    const QDateTime firstRun = QFileInfo(out.filePath("R004.png")).lastModified();

    QStringList madeAgain;
    // Memo1 changes once for each item made, so its texts list exactly the items of the resumed
    // run, R005 to R010.
    QObject::connect(control<QPlainTextEdit>("Memo1"), &QPlainTextEdit::textChanged,
                     [&] { madeAgain << control<QPlainTextEdit>("Memo1")->toPlainText(); });
    control<QPushButton>("btn_start_v")->click();
    QStringList names;
    // arg(k, 3, 10, '0') pads to three digits: R001 up to R010.
    for (int k = 1; k <= 10; ++k) names << QStringLiteral("R%1.png").arg(k, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(written(), names);
    for (const QString& name : names) EXPECT_EQ(decoded(name), name.chopped(4).toStdString());
    EXPECT_EQ(madeAgain, QStringList({"R005", "R006", "R007", "R008", "R009", "R010"}));
    EXPECT_EQ(QFileInfo(out.filePath("R004.png")).lastModified(), firstRun);
    EXPECT_EQ(control<QLabel>("lb_progress")->text(), "10 / 10");
    // Finishing the whole source resets the resume point to 1.
    EXPECT_EQ(control<QLineEdit>("edt_from")->text(), "1");
}

// Runs with the journal of a data folder of the test's own (in place of the
// test tree's shared one).
class JournaledWindowTest : public BatchWindowTest {
protected:
    void SetUp() override {
        BatchWindowTest::SetUp();
        sharedJournal = qgetenv("TERVONA_JOURNAL_DIR");
        // The shared journal setting is saved and unset, so the window uses the folder set here;
        // TearDown puts it back for later tests.
        qunsetenv("TERVONA_JOURNAL_DIR");
        window->batchCommands().setJournalFolder(journalFolder.path() + "/");
    }
    void TearDown() override {
        qputenv("TERVONA_JOURNAL_DIR", sharedJournal);
        BatchWindowTest::TearDown();
    }
    std::unique_ptr<batch::LabelJournal> journal() {
        // Opens the same journal.db that the window writes, so the runs can be read back.
        return batch::LabelJournal::open((journalFolder.path() + "/journal.db").toStdString());
    }
    QTemporaryDir journalFolder;
    QByteArray sharedJournal;
};

TEST_F(JournaledWindowTest, TheGuardAsksAndSkipsWhatWasMade) {
    serial("G001", 3);
    control<QPushButton>("btn_start_v")->click();
    serial("G001", 5);
    control<QCheckBox>("cb_norepeat")->setChecked(true);
    batchDialogs.chooseAnswer = 0;  // "跳过已生成"
    control<QPushButton>("btn_start_v")->click();
    ASSERT_EQ(batchDialogs.chooseQuestions.size(), 1);
    // The first run made G001 to G003. The second asks once, skips those three and makes G004 and
    // G005, so the journal's second run holds two labels.
    EXPECT_TRUE(batchDialogs.chooseQuestions[0].startsWith(QStringLiteral("有 3 个内容已经生成过")));
    EXPECT_EQ(written(), QStringList({"G001.png", "G002.png", "G003.png", "G004.png", "G005.png"}));
    const auto runs = journal()->runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].labels, 2);
}

TEST_F(JournaledWindowTest, AJournalThatCannotBeOpenedKeepsTheRunFromStarting) {
    ASSERT_TRUE(QDir(journalFolder.path()).mkdir("journal.db"));  // a folder where the file would be
    serial("U001", 3);
    control<QPushButton>("btn_start_v")->click();
    EXPECT_TRUE(written().isEmpty());
    ASSERT_EQ(batchDialogs.messages.filter(QStringLiteral("无法打开生成记录")).size(), 1)
        << batchDialogs.messages.join('\n').toStdString();
    // The message must also say that the run did not start, and no file may be written.
    EXPECT_TRUE(batchDialogs.messages.filter(QStringLiteral("无法打开生成记录"))[0].contains(QStringLiteral("批量未开始")));
}

TEST_F(JournaledWindowTest, AnotherSourceStartsAtItemOneAndSaysSo) {
    serial("R001", 5);
    const QMetaObject::Connection cancelAtTwo = QObject::connect(
        control<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, [this](int done) {
            if (done == 2) control<QPushButton>("btn_cancel")->click();
        });
    control<QPushButton>("btn_start_v")->click();
    QObject::disconnect(cancelAtTwo);
    ASSERT_EQ(control<QLineEdit>("edt_from")->text(), "3");
    // edt_from_source ties the resume point to its source, written as the kind, the start and the
    // quantity.
    EXPECT_EQ(control<QLineEdit>("edt_from_source")->text(), "serial R001,5");
    // A different start value makes a different source. The run therefore begins at item 1 with
    // one notice and makes all five S labels.
    control<QLineEdit>("edt_start")->setText("S001");
    batchDialogs.messages.clear();
    control<QPushButton>("btn_start_v")->click();
    EXPECT_EQ(batchDialogs.messages.count(batch::kOtherSourceMessage), 1);
    EXPECT_EQ(written().filter("S00").size(), 5);
}

TEST_F(JournaledWindowTest, TheJournalWindowListsRunsAndMakesChosenLabelsAgainAsAReprint) {
    EXPECT_EQ(window->findChild<QAction*>("N_journal")->text(), QStringLiteral("生成记录"));
    serial("J001", 3);
    control<QPushButton>("btn_start_v")->click();
    const auto store = journal();
    std::optional<BatchCommands::Reprint> asked;
    // The request from the reprint button is captured instead of run; the test hands it to
    // batchCommands itself.
    JournalWindow journalWindow(*store, [&asked](BatchCommands::Reprint request) { asked = std::move(request); });
    journalWindow.load();
    ASSERT_EQ(journalWindow.runsTable()->rowCount(), 1);
    // Column 3 holds the run's label count and column 4 its state.
    EXPECT_EQ(journalWindow.runsTable()->item(0, 3)->text(), "3");
    EXPECT_EQ(journalWindow.runsTable()->item(0, 4)->text(), QStringLiteral("完成"));
    ASSERT_EQ(journalWindow.labelsTable()->rowCount(), 3);
    journalWindow.labelsTable()->selectRow(1);
    journalWindow.reprintButton()->click();
    ASSERT_TRUE(asked.has_value());
    ASSERT_EQ(asked->labels.size(), 1u);
    EXPECT_EQ(asked->labels[0].content, "J002");
    window->batchCommands().reprint(std::move(*asked));

    const QStringList files = written();
    ASSERT_EQ(files.size(), 4);  // J002 again beside the old one, which stays
    EXPECT_EQ(files.filter("J002").size(), 2);
    const auto runs = store->runs();
    ASSERT_EQ(runs.size(), 2u);
    // The reprint is journaled as a new run that points at the first run's id and holds one label.
    EXPECT_EQ(runs[1].reprintOf, runs[0].id);
    EXPECT_EQ(runs[1].labels, 1);
}

}  // namespace
}  // namespace tervona::app::testing
