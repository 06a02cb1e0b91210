#pragma once

#include "label/operator_dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace tervona::app::testing {

// Stands in for the operator: records every message and every address handed
// to the desktop, and answers questions from a script (Ok when it runs dry).
class RecordingDialogs : public label::OperatorDialogs {
public:
    struct Message {
        Icon icon;
        QString text;
        Buttons buttons;
    };

    std::vector<Message> messages;
    QStringList opened;
    std::deque<Answer> answers;

    Answer message(Icon icon, const QString& text, Buttons buttons) override {
        messages.push_back({icon, text, buttons});
        if (answers.empty()) return Answer::Ok;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The index `choose` answers (closed when unset), and the choices offered.
    std::optional<int> chooseAnswer;
    std::vector<QStringList> chooseOffers;
    std::optional<int> choose(Icon icon, const QString& text, const QStringList& choices) override {
        messages.push_back({icon, text, Buttons::Ok});
        chooseOffers.push_back(choices);
        return chooseAnswer;
    }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    void openWithDesktop(const QString& pathOrUrl) override { opened << pathOrUrl; }
};

}  // namespace tervona::app::testing
