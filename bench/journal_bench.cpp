// The duplicate guard's check before a run: 10,000 serial items looked up in
// a journal of 1,000,000 labels (one indexed lookup per item); and opening
// that journal for a run and for the journal command. The journal is
// made once, in a folder of the bench's own, in one transaction; half of the
// items looked up are in it.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "batch/journal/label_journal.h"
#include "batch/journal/run_journal.h"
#include "batch/serial_source.h"

namespace tervona::batch {
namespace {

constexpr int kJournalLabels = 1'000'000;
constexpr int kRunItems = 10'000;

// Labels J0000001 .. J1000000 of one run, written as the journal writes them.
struct MillionLabelJournal {
    QTemporaryDir folder;
    std::unique_ptr<LabelJournal> journal;

    MillionLabelJournal() {
        const std::string path = folder.filePath("journal.db").toStdString();
        journal = LabelJournal::open(path);
        const std::int64_t run = journal->startRun({{"serial", "J0000001,1000000"}, false, 0});
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        settings::SqliteDatabase db(raw);
        settings::executeStatement(raw, "BEGIN");
        const settings::SqliteStatement insert = settings::prepareStatement(
            raw, "INSERT INTO labels(run, time, item, content, note, file, printer, job, verification, grade, reprint)"
                 " VALUES(?1, '2026-01-01 00:00:00', ?2, ?3, '', ?4, '', 0, '', '', 0)");
        for (int k = 1; k <= kJournalLabels; ++k) {
            const QByteArray content = QStringLiteral("J%1").arg(k, 7, 10, QLatin1Char('0')).toUtf8();
            const QByteArray file = "/out/" + content + ".png";
            sqlite3_reset(insert.get());
            sqlite3_bind_int64(insert.get(), 1, run);
            sqlite3_bind_int(insert.get(), 2, k);
            sqlite3_bind_text(insert.get(), 3, content.constData(), int(content.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 4, file.constData(), int(file.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert.get());
        }
        settings::executeStatement(raw, "COMMIT");
    }
};

MillionLabelJournal& millionLabelJournal() {
    static MillionLabelJournal made;
    return made;
}

void GuardCheck(benchmark::State& state) {
    MillionLabelJournal& made = millionLabelJournal();
    // J0995001 .. J1005000: the first half made before, the second half new.
    SerialSource source(QStringLiteral("J0995001"), kRunItems, {});
    source.open();
    std::size_t repeats = 0;
    for (auto _ : state) {
        repeats = findRepeats(*made.journal, source, 1, kRunItems).size();
        benchmark::DoNotOptimize(repeats);
    }
    state.counters["repeats"] = double(repeats);
    state.counters["items/s"] = benchmark::Counter(double(kRunItems), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(GuardCheck)->Unit(benchmark::kMillisecond);

// Opening the same journal as a run does (header and schema checked) and as
// the journal command does (every page checked).
void JournalOpen(benchmark::State& state) {
    const std::filesystem::path path = millionLabelJournal().journal->path();
    const JournalCheck check = state.range(0) != 0 ? JournalCheck::Whole : JournalCheck::Header;
    for (auto _ : state) benchmark::DoNotOptimize(LabelJournal::open(path, nullptr, check));
}
BENCHMARK(JournalOpen)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tervona::batch
