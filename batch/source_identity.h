#pragma once

#include <QString>

namespace tervona::batch {

// Where a run's items came from: "serial", "text" or "workbook", and what
// tells that source apart from another of its kind.
struct SourceIdentity {
    QString kind;
    QString identity;
    bool operator==(const SourceIdentity&) const = default;

    // "kind identity", as the journal lists a run and edt_from is bound.
    QString text() const { return kind + QLatin1Char(' ') + identity; }
};

// A file as a source knows it: path, size and modification time, so that an
// edited file counts as another source.
QString fileIdentity(const QString& path);

}  // namespace tervona::batch
