#pragma once

namespace tervona::settings {

// Root may write into any folder whatever its mode, so a test of what an
// ordinary user may do runs itself again as the user "nobody": a copy of this
// test program (the build folder may be closed to other users) runs only the
// current test, with HOME and TMPDIR at /tmp. Returns the copy's exit status
// (0: the test passed there), or -1 when it could not be started.
int rerunCurrentTestAsOrdinaryUser();

// True when this process runs as root and a test of an ordinary user's
// rights must therefore go through rerunCurrentTestAsOrdinaryUser().
bool runningAsRoot();

}  // namespace tervona::settings
