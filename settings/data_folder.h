#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tervona::settings {

// The data folder could not be made or an operator's file could not be put
// there; what() is the message for the operator and names the path.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files that belong to the operator rather than to the installation:
// the settings file, the content memo and the output folder policy.
// config.mdb is an SQLite database and folder.dll two lines of text, whatever
// their extensions suggest: they keep these names because other installs of
// the program read and write them under these names and operators copy them
// between machines and from earlier installs; under new names their settings
// and folder policies would be silently left behind.
QStringList operatorFileNames();

// The file that marks a program folder as an installation (put there by the
// install step): shared by all users and owned by the package manager, it
// never holds an operator's files, not even when root could write there.
inline constexpr const char* kInstallationMarker = "installation";

// What decides where the operator's files live.
struct DataFolderInputs {
    QString programFolder;        // ends in a separator
    bool programFolderWritable;   // folderWritable() and no installation marker
    QString xdgDataHome;          // $XDG_DATA_HOME as set, may be empty
    QString home;                 // the user's home folder
};

// The program folder when it is writable (a checkout's build/bin); otherwise
// "tervona" in $XDG_DATA_HOME, or in ~/.local/share when that variable is
// empty or not an absolute path. Ends in a separator.
QString chooseDataFolder(const DataFolderInputs& inputs);

// True when this process may create and replace files in `folder` (access(2)
// with W_OK|X_OK: the user's rights and a read-only mount count; root passes
// on any writable mount).
bool folderWritable(const QString& folder);

// Makes `dataFolder` when missing and copies into it each operator's file it
// lacks that the program folder holds (the initial settings file of an
// installation), through a temporary file, writable by its owner. A file
// already there is never replaced. Nothing to do when both folders are one.
// Throws DataFolderError on failure.
void prepareDataFolder(const QString& dataFolder, const QString& programFolder);

// The data folder for a program in `programFolder`, decided from the folder's
// writability, its installation marker and the environment ($XDG_DATA_HOME,
// $HOME), and prepared: what dataFolder() does once for this program.
QString dataFolderFor(const QString& programFolder);

// THE place of the operator's files for this run: open config.mdb, memo1.dat,
// folder.dll (and any other per-user file, such as a lock file) as
// dataFolder() + name. Templates and pictures (template/, ico/) are installed
// files: read them from programFolder(), never from here.
// The first call decides the folder from programFolder() (its writability and
// installation marker) and the environment, and prepares it (prepareDataFolder); every later call
// returns the same text without touching the disk. Ends in a separator.
// Throws DataFolderError when the first preparation fails (a later call tries
// again). Needs the QCoreApplication to exist.
QString dataFolder();

}  // namespace tervona::settings
