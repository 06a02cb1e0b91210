#pragma once

#include "label/operator_dialogs.h"

class QWidget;

namespace tervona::app {

// The operator's real dialogs: Qt message boxes, file dialogs and the
// desktop's handler for folders, documents and web addresses.
class QtOperatorDialogs : public label::OperatorDialogs {
public:
    Answer message(Icon icon, const QString& text, Buttons buttons) override;
    std::optional<int> choose(Icon icon, const QString& text, const QStringList& choices) override;
    std::optional<QString> askSecret(const QString& text) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& presetName,
                                    const QString& filter) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
    void openWithDesktop(const QString& pathOrUrl) override;

private:
    static QWidget* owner();
    static std::optional<QString> chosen(const QString& path);
};

}  // namespace tervona::app
