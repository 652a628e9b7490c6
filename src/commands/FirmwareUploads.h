#pragma once
// The firmware buttons: the firmware command puts the node into its boot
// loader (RecoveryCommands), then the node's upload dialogue opens. One
// upload at a time per node: the command refuses while one is under way.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "commands/FirmwareUploadSession.h"
#include "commands/RecoveryCommands.h"

namespace zeph::commands {

class FirmwareUploads : public QObject {
    Q_OBJECT
public:
    // A dialogue with that title, not shown yet.
    using ViewFactory = std::function<std::unique_ptr<FirmwareUploadView>(const QString& title)>;

    FirmwareUploads(discovery::Discovery& discovery, RecoveryCommands& recovery,
                    SettingsFileDialogs& dialogs, ViewFactory views,
                    firmware::UploadFactory uploads, QObject* parent = nullptr);
    ~FirmwareUploads() override;

    // updateFirmwareButton and updateFirmwareVoxir.
    void updateFirmware();

    // The session of the node at that address, while it lasts.
    FirmwareUploadSession* session(const QString& ip) const;

    // Quitting stops every upload under way: true when none is, or when the
    // user chooses to quit anyway.
    bool mayQuit();

private:
    discovery::Discovery& m_discovery;
    RecoveryCommands& m_recovery;
    SettingsFileDialogs& m_dialogs;
    ViewFactory m_views;
    firmware::UploadFactory m_uploads;
    QHash<QString, QPointer<FirmwareUploadSession>> m_sessions;  // by node address
};

}  // namespace zeph::commands
