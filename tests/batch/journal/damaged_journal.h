#pragma once

#include <QString>
#include <filesystem>

namespace tervona::batch::testing {

// A journal at `path` holding one run of `labels` labels "A1", "A2", ...,
// written back into its file (no log beside it), whose page holding label
// `damaged`'s record is then overwritten. Returns that page's offset in the
// file, or -1 when the journal could not be made so.
long long journalWithDamagedLabel(const std::filesystem::path& path, int labels, const QString& damaged);

// The journal's page size.
constexpr int kJournalPage = 4096;

}  // namespace tervona::batch::testing
