#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

#include "settings/text_codec.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::batch {

// The caption of lb_folder while no default folder has been chosen.
inline const QString kFolderPlaceholder = QStringLiteral("默认文件夹");
// The file beside the program that keeps the policy between runs.
inline const QString kFolderPolicyFile = QStringLiteral("folder.dll");

// Whether a run to pictures asks for its folder (item 0 of rg_folders) or
// uses the default folder (any other item), and that folder (lb_folder).
struct FolderPolicy {
    int itemIndex = 0;
    QString folder = kFolderPlaceholder;

    bool asksEachTime() const { return itemIndex == 0; }
    bool operator==(const FolderPolicy&) const = default;
};

// The two lines of folder.dll: the item index in decimal and the folder.
// Bytes whose first line holds no whole number give the defaults.
FolderPolicy parseFolderPolicy(QByteArray bytes, const settings::TextCodec& codec);
// Both lines ended by CR LF, in UTF-8.
QByteArray encodeFolderPolicy(const FolderPolicy& policy);

// Two short lines: anything longer is no policy file of ours.
inline constexpr std::size_t kFolderPolicyLimitBytes = 64 * 1024;

// folder.dll at `path`; the defaults when it is missing or malformed. Only a
// regular file of at most kFolderPolicyLimitBytes is read (never a link, a
// pipe or a device): anything else gives the defaults after a warning that
// says what is wrong with it.
FolderPolicy loadFolderPolicy(const QString& path, const settings::TextCodec& codec, label::OperatorDialogs& dialogs);
// Replaces folder.dll whole through a temporary file and a rename, so a failed
// save leaves the old file; throws LabelError naming the file.
void saveFolderPolicy(const QString& path, const FolderPolicy& policy);

// The output folder of a run to pictures, ending with a separator, or nothing
// when the run must end. With the default folder missing it warns
// "默认文件夹不存在，请重新设置" and then runs `openPolicyWindow`.
std::optional<QString> resolveOutputFolder(const FolderPolicy& policy, label::OperatorDialogs& dialogs,
                                           const std::function<void()>& openPolicyWindow);

}  // namespace tervona::batch
