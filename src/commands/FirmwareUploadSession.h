#pragma once
// One node's firmware upload, from its dialogue: the file chosen and checked,
// the checks again before sending (the file, and the node inside the
// interface's subnet as the firmware command requires), the upload with its
// progress and Cancel, the outcome in the dialogue and on the status line,
// and after a successful upload the node's next poll reply with the firmware
// it reports.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "commands/FirmwareUploadView.h"
#include "commands/NodeTarget.h"
#include "commands/SettingsFileDialogs.h"
#include "discovery/Discovery.h"
#include "firmware/FirmwareImage.h"
#include "firmware/Upload.h"

namespace zeph::commands {

class FirmwareUploadSession : public QObject {
    Q_OBJECT
public:
    // After an upload the node is polled this often until it answers, for
    // at most kWatchMs (a boot loader writes the image and restarts first).
    static constexpr int kWatchPollMs = 1000;
    static constexpr int kWatchMs = 60000;

    // node: the node as it was when it was told to wait in its boot loader.
    FirmwareUploadSession(discovery::Discovery& discovery, SettingsFileDialogs& dialogs,
                          const protocol::ArtNetNode& node,
                          std::unique_ptr<FirmwareUploadView> view, firmware::UploadFactory uploads,
                          QObject* parent = nullptr);
    ~FirmwareUploadSession() override;

    QString ip() const { return m_ip; }
    QString name() const { return m_name; }
    bool uploading() const { return m_upload && m_upload->isRunning(); }
    // Neither the dialogue, an upload nor the watch for the node is left.
    bool ended() const { return !m_viewShown && !uploading() && !m_watch.isActive(); }
    FirmwareUploadView& view() { return *m_view; }
    void present() {
        m_viewShown = true;
        m_view->present();
    }

signals:
    // ended() has become true.
    void over();

private:
    void chooseFile();
    void upload();
    void cancel();
    void finished(const firmware::UploadOutcome& outcome);
    // The image the checks pass, or nothing after showing why not.
    std::optional<firmware::FirmwareImage> checkedImage(const QString& path);
    void watchForReply();
    void pollReplied(const QString& ip);
    void watchEnded();
    // The dialogue and the status line.
    void tell(const QString& text);
    void endIfOver();

    discovery::Discovery& m_discovery;
    SettingsFileDialogs& m_dialogs;
    NodeTarget m_target;
    protocol::ArtNetNode m_node;
    QString m_ip;
    QString m_name;  // "FOH Bridge (10.77.0.11)"
    std::unique_ptr<FirmwareUploadView> m_view;
    bool m_viewShown = false;
    firmware::UploadFactory m_uploads;
    std::unique_ptr<firmware::Upload> m_upload;
    QString m_path;  // the chosen file
    QString m_fileName;
    QByteArray m_sha256;  // of the image being sent
    firmware::UploadLimits m_limits;
    QTimer m_watch;  // single shot: the end of the watch
    QTimer m_poll;
};

}  // namespace zeph::commands
