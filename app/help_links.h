#pragma once

#include <QString>

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

// The product's web addresses, opened with the desktop's default handler.
inline const QString kHomePage = QStringLiteral("https://tervona.example/");
inline const QString kVideoTutorialPage = QStringLiteral("https://tervona.example/video");
inline const QString kProductPage = QStringLiteral("https://tervona.example/qrcode");
inline const QString kChatAddress = QStringLiteral("xmpp:support@tervona.example?message");

// "官网" of the help menu and the about box's home page links.
void openHomePage(label::OperatorDialogs& dialogs);
// "视频教程" of the help menu.
void openVideoTutorial(label::OperatorDialogs& dialogs);

}  // namespace tervona::app
