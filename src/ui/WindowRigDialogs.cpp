/*
 * Puts the rig commands' questions, progress and results on screen over one parent window. Both
 * rig file dialogues go through m_files and so share its last folder. Progress runs as start, show
 * and finish around one dialogue: startProgress returns at once, and the cancel callback it stores
 * is dropped at the first cancel or at the finish. The restore and change dialogues block until
 * closed and give nothing unless accepted.
 */
#include "ui/WindowRigDialogs.h"

#include "ui/ApplyToSelectedDialog.h"
#include "ui/RigDialogBoxes.h"

namespace zeph::ui {

namespace {

QString rigFilter() { return QObject::tr("Rig files (*.json)"); }
// A job shorter than this shows no progress dialogue at all.
constexpr int kProgressAfterMs = 300;

}  // namespace

WindowRigDialogs::WindowRigDialogs(QWidget* parent) : m_parent(parent), m_files(parent) {}

// The QPointer is null if the parent window has already deleted the dialogue, and deleting null
// does nothing. Otherwise it must go now, because its cancel handler uses this object.
WindowRigDialogs::~WindowRigDialogs() { delete m_progress; }

QString WindowRigDialogs::saveRigFileName(const QString& suggestedName) {
    return m_files.run(QObject::tr("Save Rig"), rigFilter(), QStringLiteral("json"), suggestedName);
}

QString WindowRigDialogs::openRigFileName() {
    return m_files.run(QObject::tr("Compare With Rig File"), rigFilter(), {}, {});
}

void WindowRigDialogs::startProgress(const QString& title, const QString& text, int total,
                                     std::function<void()> onCancel) {
    // A second start without a finish reuses the dialogue, so the handler is connected once.
    if (!m_progress) {
        m_progress = new QProgressDialog(m_parent);
        m_progress->setObjectName(QStringLiteral("rigProgress"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(kProgressAfterMs);
        // With both switched off, reaching the maximum neither resets nor hides the dialogue;
        // finishProgress ends it.
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        QObject::connect(m_progress, &QProgressDialog::canceled, m_progress, [this] {
            // The member is emptied before the call, so the callback runs at most once and may
            // itself call finishProgress.
            if (auto cancel = std::exchange(m_onCancel, {})) cancel();
        });
    }
    m_onCancel = std::move(onCancel);
    m_progress->setWindowTitle(title);
    m_progress->setLabelText(text);
    // A range of 0 to 0 would make Qt show a busy bar, so a total of 0 becomes 1.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(0);
}

void WindowRigDialogs::showProgress(int done, const QString& text) {
    if (!m_progress) return;
    m_progress->setLabelText(text);
    // With a maximum of 10, a count of 12 shows as 10.
    m_progress->setValue(std::min(done, m_progress->maximum()));
}

void WindowRigDialogs::finishProgress() {
    m_onCancel = {};
    // Deleted later because a cancel callback can lead here while the dialogue is still emitting
    // its signal; the pointer is cleared at once so that the next start builds a new one.
    if (m_progress) m_progress->deleteLater();
    m_progress = nullptr;
}

std::optional<commands::RestoreChoice> WindowRigDialogs::chooseRestoreSource(
    const QString& into, const QStringList& choices, int preselected) {
    RestoreFromDialog dialog(into, choices, preselected, m_parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

std::optional<commands::ManyNodeChange> WindowRigDialogs::askChange(
    const commands::ChangeOffer& offer, const QStringList& nodes) {
    ApplyToSelectedDialog dialog(offer, nodes, m_parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.change();
}

void WindowRigDialogs::showResults(const QString& summary,
                                   const QList<commands::NodeOutcome>& outcomes) {
    ApplyResultsDialog dialog(summary, outcomes, m_parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

}  // namespace zeph::ui
