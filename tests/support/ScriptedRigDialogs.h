#pragma once
// The rig commands' dialogues for tests: scripted answers, a record of what
// was asked and shown, and Cancel at a chosen progress.

#include <QStringList>
#include <functional>
#include <optional>

#include "commands/RigDialogs.h"

namespace zeph::testing {

class ScriptedRigDialogs : public commands::RigDialogs {
public:
    QString saveRigFileName(const QString& suggestedName) override {
        rigSuggestions << suggestedName;
        return savePath;
    }
    QString openRigFileName() override { return openPath; }

    void startProgress(const QString& title, const QString& text, int total,
                       std::function<void()> onCancel) override {
        progressTitles << title;
        progressTexts << text;
        progressTotal = total;
        progressShown = true;
        m_onCancel = std::move(onCancel);
    }
    void showProgress(int done, const QString& text) override {
        progressTexts << text;
        if (cancelAt >= 0 && done >= cancelAt && m_onCancel) {
            cancelAt = -1;
            std::exchange(m_onCancel, {})();
        }
    }
    void finishProgress() override {
        progressShown = false;
        m_onCancel = {};
    }

    std::optional<commands::RestoreChoice> chooseRestoreSource(const QString& into,
                                                               const QStringList& choices,
                                                               int preselected) override {
        restoreInto << into;
        restoreChoices = choices;
        restorePreselected = preselected;
        if (!restoreAnswer) return std::nullopt;
        commands::RestoreChoice choice = *restoreAnswer;
        if (choice.fileNode < 0) choice.fileNode = preselected;  // the one offered
        return choice;
    }

    std::optional<commands::ManyNodeChange> askChange(const commands::ChangeOffer& offer,
                                                      const QStringList& nodes) override {
        offers << offer;
        changeNodes = nodes;
        return change;
    }
    void showResults(const QString& summary,
                     const QList<commands::NodeOutcome>& outcomes) override {
        resultSummaries << summary;
        results = outcomes;
    }

    QString savePath;  // empty: the save dialogue is cancelled
    QString openPath;  // empty: the open dialogue is cancelled
    int cancelAt = -1;  // Cancel once this many nodes are done; -1: never
    // Restore From…: nothing is Cancel; fileNode -1 takes the preselected one.
    std::optional<commands::RestoreChoice> restoreAnswer = commands::RestoreChoice{-1, true};
    std::optional<commands::ManyNodeChange> change;  // nothing: Cancel

    QStringList rigSuggestions;
    QStringList progressTitles;
    QStringList progressTexts;
    int progressTotal = 0;
    bool progressShown = false;
    QStringList restoreInto;
    QStringList restoreChoices;
    int restorePreselected = -2;
    QList<commands::ChangeOffer> offers;
    QStringList changeNodes;
    QStringList resultSummaries;
    QList<commands::NodeOutcome> results;

private:
    std::function<void()> m_onCancel;
};

}  // namespace zeph::testing
