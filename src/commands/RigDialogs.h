#pragma once
// The dialogues of the rig commands: the rig file to save and to compare
// with, the progress of a job over many nodes (with Cancel), the file node a
// replacement takes its settings from, and Apply To Selected's change and
// results. The real ones are ui::WindowRigDialogs on the window; tests
// script them.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "commands/ManyNodeChange.h"

namespace zeph::commands {

// Restore From…: the file node chosen, and whether its network identity
// (address, mask, gateway, mode, names) comes with its settings.
struct RestoreChoice {
    int fileNode = -1;  // index into the choices offered
    bool takeIdentity = true;
};

// One node's line of Apply To Selected's results.
struct NodeOutcome {
    QString node;     // "FOH Bridge (10.77.0.11)"
    QString outcome;  // "confirmed", "no answer", "differs: port 1 universe", "not sent: …"
    bool confirmed = false;
};

class RigDialogs {
public:
    virtual ~RigDialogs() = default;

    // The rig file to write; empty text when the user cancelled.
    virtual QString saveRigFileName(const QString& suggestedName) = 0;
    // The rig file to compare with; empty text when the user cancelled.
    virtual QString openRigFileName() = 0;

    // A job over many nodes: shown from startProgress until finishProgress,
    // `onCancel` runs when the user cancels (the dialogue then closes).
    virtual void startProgress(const QString& title, const QString& text, int total,
                               std::function<void()> onCancel) = 0;
    virtual void showProgress(int done, const QString& text) = 0;
    virtual void finishProgress() = 0;

    // The file node to restore `into` (the node's name) from: `choices` are
    // the file nodes that fit it, `preselected` the one chosen to start with
    // (-1: none); the identity box is ticked to start with. Nothing when
    // the user cancelled.
    virtual std::optional<RestoreChoice> chooseRestoreSource(const QString& into,
                                                             const QStringList& choices,
                                                             int preselected) = 0;

    // Apply To Selected's dialogue for `nodes` (their names): the change with
    // the ticked fields only; nothing when the user cancelled.
    virtual std::optional<ManyNodeChange> askChange(const ChangeOffer& offer,
                                                    const QStringList& nodes) = 0;
    // Each node's outcome, after the summary line.
    virtual void showResults(const QString& summary, const QList<NodeOutcome>& outcomes) = 0;
};

}  // namespace zeph::commands
