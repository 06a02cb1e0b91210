#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

namespace tervona::settings {

// Every file under `folder`, hidden ones too, with its bytes: equal snapshots
// taken before and after a run mean the run wrote nothing there.
inline std::map<QString, QByteArray> folderSnapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
    }
    return files;
}

}  // namespace tervona::settings
