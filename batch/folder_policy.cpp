/*
 * Keeps the folder choice of picture runs in a two-line file. loadFolderPolicy reads the file with
 * a size limit and passes the bytes to parseFolderPolicy. saveFolderPolicy writes
 * encodeFolderPolicy's bytes through QSaveFile. resolveOutputFolder turns a loaded policy into the
 * folder a run writes to, either asking the operator for one or warning when the default folder is
 * gone.
 */
#include "batch/folder_policy.h"

#include <QFileInfo>
#include <QSaveFile>
#include <utility>

#include "label/label_error.h"
#include "label/operator_dialogs.h"
#include "settings/text_file.h"
#include "settings/text_lines.h"

namespace tervona::batch {
namespace {

const QString kChooseFolderTitle = QStringLiteral("选择要存放二维码的文件夹");

}  // namespace

FolderPolicy parseFolderPolicy(QByteArray bytes, const settings::TextCodec& codec) {
    settings::TextLines lines(std::move(bytes), codec);
    bool whole = false;
    // An empty file leaves whole false, so it gives the defaults just as an unreadable first line
    // does. For example, lines "2" and "D:/out" give item 2 and D:/out, while "x" gives item 0 and
    // the placeholder.
    const int index = lines.size() == 0 ? 0 : lines.at(0).trimmed().toInt(&whole);
    if (!whole) return {};
    // A file holding only its first line gives an empty folder rather than the placeholder;
    // resolveOutputFolder treats that folder as missing.
    return {index, lines.size() > 1 ? lines.at(1) : QString()};
}

QByteArray encodeFolderPolicy(const FolderPolicy& policy) {
    return (QString::number(policy.itemIndex) + QStringLiteral("\r\n") + policy.folder +
            QStringLiteral("\r\n"))
        .toUtf8();
}

FolderPolicy loadFolderPolicy(const QString& path, const settings::TextCodec& codec, label::OperatorDialogs& dialogs) {
    QByteArray bytes;
    try {
        bytes = settings::readFileBytes(path, kFolderPolicyLimitBytes, encode::Links::Refuse);
    } catch (const encode::FileError& error) {
        // Missing: the policy starts from its defaults, as on a first start.
        if (error.missing()) return {};
        // Any other read failure, such as an oversized file or a link, is reported with the
        // reader's text, and the run still starts from the defaults instead of stopping.
        dialogs.message(label::OperatorDialogs::Icon::Warning,
                        QStringLiteral("无法读取保存文件夹设置的文件，本次按未设置处理。\r") + QString::fromUtf8(error.what()),
                        label::OperatorDialogs::Buttons::Ok);
        return {};
    }
    return parseFolderPolicy(std::move(bytes), codec);
}

void saveFolderPolicy(const QString& path, const FolderPolicy& policy) {
    QSaveFile file(path);
    const QByteArray bytes = encodeFolderPolicy(policy);
    // A short write or a failed commit leaves the uncommitted temporary file to be discarded, so
    // the old folder.dll stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw label::LabelError(QStringLiteral("无法保存文件：%1\r%2").arg(path, file.errorString()));
}

std::optional<QString> resolveOutputFolder(const FolderPolicy& policy, label::OperatorDialogs& dialogs,
                                           const std::function<void()>& openPolicyWindow) {
    using Dialogs = label::OperatorDialogs;
    if (!policy.asksEachTime()) {
        // The folder is tested on every run, so a folder deleted after it was chosen is caught
        // here rather than when the pictures are written.
        if (!policy.folder.isEmpty() && QFileInfo(policy.folder).isDir()) {
            // A hand-edited file may lack the separator: pictures must still
            // land inside the folder, not beside it.
            return policy.folder.endsWith(QLatin1Char('/')) ? policy.folder
                                                            : policy.folder + QLatin1Char('/');
        }
        dialogs.message(Dialogs::Icon::Warning, QStringLiteral("默认文件夹不存在，请重新设置"),
                        Dialogs::Buttons::Ok);
        if (openPolicyWindow) openPolicyWindow();
        return std::nullopt;
    }
    const std::optional<QString> chosen = dialogs.chooseFolder(kChooseFolderTitle, QString());
    if (!chosen) return std::nullopt;
    // The chosen folder is given a trailing separator, like the stored one, so that file names can
    // be appended directly.
    return *chosen + QLatin1Char('/');
}

}  // namespace tervona::batch
