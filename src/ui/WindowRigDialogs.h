#pragma once
// The real dialogues of the rig commands, application-modal on the window:
// Qt's file dialogues, a window-modal progress dialogue that leaves the
// event loop running (the replies keep arriving), Restore From… and Apply
// To Selected's dialogue and results.

#include <QPointer>
#include <QProgressDialog>

#include "commands/RigDialogs.h"
#include "ui/WindowFileDialogs.h"

namespace zeph::ui {

class WindowRigDialogs : public commands::RigDialogs {
public:
    explicit WindowRigDialogs(QWidget* parent);
    ~WindowRigDialogs() override;

    QString saveRigFileName(const QString& suggestedName) override;
    QString openRigFileName() override;
    void startProgress(const QString& title, const QString& text, int total,
                       std::function<void()> onCancel) override;
    void showProgress(int done, const QString& text) override;
    void finishProgress() override;
    std::optional<commands::RestoreChoice> chooseRestoreSource(const QString& into,
                                                               const QStringList& choices,
                                                               int preselected) override;
    std::optional<commands::ManyNodeChange> askChange(const commands::ChangeOffer& offer,
                                                      const QStringList& nodes) override;
    void showResults(const QString& summary, const QList<commands::NodeOutcome>& outcomes) override;

private:
    QWidget* m_parent;
    WindowFileDialogs m_files;
    QPointer<QProgressDialog> m_progress;
    std::function<void()> m_onCancel;
};

}  // namespace zeph::ui
