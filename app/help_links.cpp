/*
 * Opens the home page and video tutorial addresses through the operator dialogs' desktop handler.
 */
#include "app/help_links.h"

#include "label/operator_dialogs.h"

namespace tervona::app {

void openHomePage(label::OperatorDialogs& dialogs) { dialogs.openWithDesktop(kHomePage); }

void openVideoTutorial(label::OperatorDialogs& dialogs) {
    dialogs.openWithDesktop(kVideoTutorialPage);
}

}  // namespace tervona::app
