#pragma once

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "label/operator_dialogs.h"

namespace tervona::label::testing {

// The operator's answers, set by the test; every question asked is recorded.
class ScriptedDialogs : public OperatorDialogs {
public:
    std::optional<QString> saveAnswer;
    Answer messageAnswer = Answer::No;

    struct Save {
        QString title, presetName, filter;
    };
    std::vector<Save> saves;
    QStringList messages;
    std::vector<std::pair<Icon, Buttons>> messageKinds;  // one per message
    QStringList opened;

    // Runs inside each message, before it is answered: what the operator sees then.
    std::function<void(const QString&)> whenAsked;
    // Runs inside the save dialog, before it is answered.
    std::function<void()> whenSaveAsked;

    // The index `choose` answers, and the questions it was asked.
    std::optional<int> chooseAnswer;
    QStringList chooseQuestions;
    std::optional<int> choose(Icon, const QString& text, const QStringList&) override {
        chooseQuestions << text;
        return chooseAnswer;
    }

    Answer message(Icon icon, const QString& text, Buttons buttons) override {
        messages << text;
        messageKinds.emplace_back(icon, buttons);
        if (whenAsked) whenAsked(text);
        return messageAnswer;
    }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString& title, const QString& presetName,
                                    const QString& filter) override {
        saves.push_back({title, presetName, filter});
        if (whenSaveAsked) whenSaveAsked();
        return saveAnswer;
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    void openWithDesktop(const QString& pathOrUrl) override { opened << pathOrUrl; }
};

}  // namespace tervona::label::testing
