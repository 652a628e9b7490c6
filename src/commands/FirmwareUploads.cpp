/*
 * Ties the firmware button to one upload session per node address. updateFirmware() first refuses
 * if the selected node is being sent to, then runs the recovery command, and only when that
 * succeeds replaces any older session and presents a new one. A session leaves the table through
 * its over() signal, and mayQuit() looks through the same table for running uploads.
 */
#include "commands/FirmwareUploads.h"

#include "commands/FirmwareUploadTexts.h"
#include "discovery/QtText.h"

namespace zeph::commands {

FirmwareUploads::FirmwareUploads(discovery::Discovery& discovery, RecoveryCommands& recovery,
                                 SettingsFileDialogs& dialogs, ViewFactory views,
                                 firmware::UploadFactory uploads, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_recovery(recovery),
      m_dialogs(dialogs),
      m_views(std::move(views)),
      m_uploads(std::move(uploads)) {}

// The sessions are children: they go with this object, cancelling their uploads.
FirmwareUploads::~FirmwareUploads() = default;

FirmwareUploadSession* FirmwareUploads::session(const QString& ip) const {
    // An unknown address yields a null QPointer, as does a session already deleted, so callers get
    // nullptr in both cases.
    return m_sessions.value(ip).data();
}

bool FirmwareUploads::mayQuit() {
    QStringList running;
    for (const QPointer<FirmwareUploadSession>& session : m_sessions) {
        if (session && session->uploading()) running << session->name();
    }
    if (running.isEmpty()) return true;
    // QHash has no fixed order; sorting keeps the names in the question the same from one time to
    // the next.
    running.sort();
    const QString quit = QStringLiteral("Quit");
    // Cancel first: the default, and what Esc answers.
    return m_discovery.alerts().ask(
               {QStringLiteral("Firmware Upload Under Way"),
                QStringLiteral("An upload to %1 is under way.\rQuitting stops it: the device "
                               "may stay in its boot loader until an upload completes.")
                    .arg(running.join(QStringLiteral(", "))),
                {QStringLiteral("Cancel"), quit},
                discovery::AlertStyle::Warning}) == quit;
}

void FirmwareUploads::updateFirmware() {
    if (const protocol::ArtNetNode* node = m_discovery.selectedNode()) {
        FirmwareUploadSession* running = session(discovery::qs(node->GetIPAddress()));
        if (running && running->uploading()) {
            // A second boot-loader command would break the transfer.
            m_discovery.alerts().run(discovery::Alert::refusal(
                QStringLiteral("Firmware Upload Under Way"),
                QStringLiteral("An upload to %1 is under way.\rWait for it to end, or cancel "
                               "it in its window.")
                    .arg(discovery::nodeName(*node))));
            // Brings the running upload's window forward, where its Cancel button is.
            running->present();
            return;
        }
    }
    if (!m_recovery.updateFirmwareAction()) return;
    const protocol::ArtNetNode& node = *m_discovery.selectedNode();
    const QString ip = discovery::qs(node.GetIPAddress());
    // A session left from before starts afresh with the node as it is now.
    if (FirmwareUploadSession* old = session(ip)) {
        // Cut off first, so that nothing the old session still emits before its deferred deletion
        // reaches this object.
        old->disconnect(this);
        old->view().dismiss();
        old->deleteLater();
    }
    auto* created = new FirmwareUploadSession(
        m_discovery, m_dialogs, node,
        m_views(FirmwareUploadTexts::title(discovery::nodeName(node))), m_uploads, this);
    // Replaces the old session's entry, since there is one per address.
    m_sessions.insert(ip, created);
    connect(created, &FirmwareUploadSession::over, this, [this, created] {
        // The entry goes only if it is still this session's own; otherwise an old session's end
        // would drop the newer one at the same address.
        if (m_sessions.value(created->ip()) == created) m_sessions.remove(created->ip());
        created->deleteLater();  // it may be inside its upload's signal
    });
    created->present();
}

}  // namespace zeph::commands
