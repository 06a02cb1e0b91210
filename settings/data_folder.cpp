/*
 * Decides where the operator's files live and puts them there. dataFolder() decides once through
 * dataFolderFor, which checks whether the program folder may hold the files. chooseDataFolder then
 * picks that folder or one under the XDG data home, and prepareDataFolder creates it and copies in
 * the installation's initial files without overwriting any.
 */
#include "settings/data_folder.h"

#include "settings/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

namespace tervona::settings {

namespace {

QString userHome() {
    // An empty $HOME falls back to Qt's own notion of the home folder.
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

// Copies through a temporary file beside the target, so an interrupted copy
// never leaves a truncated settings file that a later start would take.
void copyOperatorFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw DataFolderError("cannot read " + from.toStdString() + ": " +
                              source.errorString().toStdString());
    QSaveFile target(to);
    // readAll returns what it got even when reading fails, so source.error() is checked before
    // commit replaces anything; without a commit, the temporary file is discarded.
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 ||
        source.error() != QFile::NoError || !target.commit())
        throw DataFolderError("cannot write " + to.toStdString() + ": " +
                              target.errorString().toStdString());
    // The copy is left readable and writable by its owner only.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

QStringList operatorFileNames() { return {"config.mdb", "memo1.dat", "folder.dll"}; }

QString chooseDataFolder(const DataFolderInputs& inputs) {
    if (inputs.programFolderWritable) return withTrailingSeparator(inputs.programFolder);
    // Relative values are invalid by the XDG rules and must be ignored.
    const QString base = QDir::isAbsolutePath(inputs.xdgDataHome)
                             ? inputs.xdgDataHome
                             : withTrailingSeparator(inputs.home) + ".local/share";
    // cleanPath drops trailing and doubled separators, hence the outer call: with an empty
    // xdgDataHome and home "/home/op", the result is "/home/op/.local/share/tervona/".
    return withTrailingSeparator(QDir::cleanPath(withTrailingSeparator(base) + "tervona"));
}

bool folderWritable(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

void prepareDataFolder(const QString& dataFolder, const QString& programFolder) {
    // Compared as QDir, not as text, so one folder written with and without a trailing separator
    // counts as the same folder.
    if (QDir(dataFolder) == QDir(programFolder)) return;
    if (!QDir().mkpath(dataFolder))
        throw DataFolderError("cannot make the folder " + dataFolder.toStdString());
    for (const QString& name : operatorFileNames()) {
        const QString initial = withTrailingSeparator(programFolder) + name;
        const QString own = withTrailingSeparator(dataFolder) + name;
        if (QFileInfo::exists(initial) && !QFileInfo::exists(own)) copyOperatorFile(initial, own);
    }
}

QString dataFolderFor(const QString& programFolder) {
    const bool beside = folderWritable(programFolder) &&
                        !QFileInfo::exists(withTrailingSeparator(programFolder) + kInstallationMarker);
    const QString chosen = chooseDataFolder({programFolder, beside,
                                             qEnvironmentVariable("XDG_DATA_HOME"), userHome()});
    prepareDataFolder(chosen, programFolder);
    return chosen;
}

QString dataFolder() {
    // A function-local static is only set by a first call that does not throw; every later call
    // returns it.
    static const QString folder = dataFolderFor(programFolder());
    return folder;
}

}  // namespace tervona::settings
