#include "cli/private_runtime_folder.h"

#include <QDir>
#include <QFile>

namespace tervona::cli {

namespace {
constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";
}

PrivateRuntimeFolder::PrivateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty(kRuntimeVariable)) return;
    folder_.emplace(QDir::tempPath() + QStringLiteral("/tervona-runtime-XXXXXX"));
    // Without a folder, Qt's own fallback and its warning are the honest outcome.
    if (!folder_->isValid()) {
        folder_.reset();
        return;
    }
    qputenv(kRuntimeVariable, QFile::encodeName(folder_->path()));
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    if (folder_) qunsetenv(kRuntimeVariable);
}

}  // namespace tervona::cli
