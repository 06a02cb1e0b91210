#pragma once

#include <QTemporaryDir>
#include <optional>

namespace tervona::cli {

// Qt looks up the user's runtime folder (XDG_RUNTIME_DIR) as it starts. A root
// shell, a cron job or a service has no login session and so no such folder,
// and Qt then warns on stderr, among the messages scripts read from us. Such a
// run gets a runtime folder of its own while this object lives: made by
// mkdtemp, so private to this user (0700, as a runtime folder must be) and
// under a name no one else can take first, and removed at the end. A run that
// has a runtime folder keeps it.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    std::optional<QTemporaryDir> folder_;
};

}  // namespace tervona::cli
