#pragma once

namespace tervona::app {

// Text needs a GUI application; made once, offscreen unless told otherwise,
// with the CJK font substitutions the program installs.
void ensureGuiApplication();

}  // namespace tervona::app
