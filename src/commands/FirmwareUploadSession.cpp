/*
 * Carries one node's upload from the chosen file to the node's first sign of life afterwards. The
 * view's callbacks drive it: the file is checked when chosen and read again when sent, then a new
 * upload object reports back through signals. A successful upload starts two timers, one that
 * polls the node and one that bounds the wait. Paths that can finish the session test ended()
 * through endIfOver(), whose over() signal tells the owner to let go of it.
 */
#include "commands/FirmwareUploadSession.h"

#include "commands/FirmwareUploadTexts.h"
#include "discovery/QtText.h"

namespace zeph::commands {

using firmware::UploadOutcome;
using Stage = FirmwareUploadView::Stage;

FirmwareUploadSession::FirmwareUploadSession(discovery::Discovery& discovery,
                                             SettingsFileDialogs& dialogs,
                                             const protocol::ArtNetNode& node,
                                             std::unique_ptr<FirmwareUploadView> view,
                                             firmware::UploadFactory uploads, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_dialogs(dialogs),
      m_target(discovery),
      m_node(node),
      m_ip(discovery::qs(node.GetIPAddress())),
      m_name(discovery::nodeName(node)),
      m_view(std::move(view)),
      m_uploads(std::move(uploads)) {
    // The callbacks hold a bare this. The session owns the view, so neither may be handed on to
    // something that lives longer.
    m_view->setActions({[this] { chooseFile(); }, [this] { upload(); }, [this] { cancel(); }});
    m_view->showStage(Stage::ChooseFile);
    m_view->showMessage(FirmwareUploadTexts::introduction(m_name));
    m_view->showNote(FirmwareUploadTexts::cancelNote());
    m_watch.setSingleShot(true);
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &FirmwareUploadSession::watchEnded);
    m_poll.setInterval(kWatchPollMs);
    connect(&m_poll, &QTimer::timeout, this,
            [this] { m_discovery.send(protocol::ArtNetNode().CreateArtPoll(), m_ip); });
    // Connected for the session's whole life; pollReplied() ignores what arrives while no watch
    // runs.
    connect(&m_discovery, &discovery::Discovery::pollReplied, this,
            &FirmwareUploadSession::pollReplied);
}

// Members go in reverse order of declaration, so the upload goes before the view that its signals
// write to. Keep m_upload declared after m_view.
FirmwareUploadSession::~FirmwareUploadSession() = default;

// Also allowed while the watch for an earlier upload runs: that watch goes on until upload() stops
// it.
void FirmwareUploadSession::chooseFile() {
    if (uploading()) return;
    const QString path = m_dialogs.firmwareFileName();
    if (path.isEmpty()) return;  // the dialogue was cancelled: nothing changes
    m_path = path;
    const std::optional<firmware::FirmwareImage> image = checkedImage(path);
    if (!image) return;
    m_view->showFile(image->path, firmware::byteCount(image->bytes.size()));
    m_view->showMessage(
        QStringLiteral("Click Upload to send %1 to %2.").arg(image->fileName, m_name));
    m_view->showStage(Stage::Ready);
}

std::optional<firmware::FirmwareImage> FirmwareUploadSession::checkedImage(const QString& path) {
    firmware::ImageRead read = firmware::readFirmwareImage(path);
    // A failed check puts the dialogue back to ChooseFile, even when upload() finds that a file
    // which passed before no longer does.
    if (!read.image) {
        m_view->showFile(path, {});
        m_view->showMessage(read.problem);
        m_view->showStage(Stage::ChooseFile);
    }
    // A member of a local is not moved implicitly on return; without std::move the whole image
    // would be copied.
    return std::move(read.image);
}

void FirmwareUploadSession::upload() {
    if (uploading() || m_path.isEmpty()) return;
    // The file as it is now is what goes.
    const std::optional<firmware::FirmwareImage> image = checkedImage(m_path);
    if (!image) return;
    // The firmware command's own rule (its alert when the node lies outside).
    const QString destination = m_target.unicastDestination(m_node);
    if (destination.isEmpty()) return;

    // Kept for finished(), which needs the name, the hash and the limits of this image after the
    // local one is gone.
    m_fileName = image->fileName;
    m_sha256 = image->sha256();
    m_limits = firmware::UploadLimits::forSize(image->bytes.size());
    // A watch left from an earlier upload must not report on the node while this one is sending.
    m_watch.stop();
    m_poll.stop();
    m_upload = m_uploads();
    connect(m_upload.get(), &firmware::Upload::progress, this,
            [this](qint64 sent, qint64 total) { m_view->showProgress(sent, total); });
    connect(m_upload.get(), &firmware::Upload::finished, this, &FirmwareUploadSession::finished);
    m_view->showProgress(0, image->bytes.size());
    m_view->showStage(Stage::Uploading);
    tell(QStringLiteral("Uploading %1 to %2…").arg(m_fileName, m_name));
    // Started last: the signals are connected and the Uploading stage is shown, so an outcome that
    // came during start() would be neither lost nor painted over.
    m_upload->start({destination, firmware::kTftpPort, image->fileName, image->bytes,
                     firmware::kPreferredBlockSize, m_limits});
}

void FirmwareUploadSession::cancel() {
    if (uploading()) {
        // The window stays open here, so that finished() can show the outcome in it; a second
        // Cancel then closes it.
        m_upload->cancel();  // the outcome follows
        return;
    }
    m_view->dismiss();
    m_viewShown = false;
    if (!m_watch.isActive()) {
        m_discovery.showOutcome(
            QStringLiteral("No firmware uploaded to %1: it stays in its boot loader until "
                           "firmware is uploaded or its power is cycled.")
                .arg(m_name));
    }
    // While the watch still runs, ended() is false and the session outlives its window until the
    // node replies or the time is up.
    endIfOver();
}

void FirmwareUploadSession::finished(const UploadOutcome& outcome) {
    m_view->showProgress(outcome.sent, outcome.size);
    tell(FirmwareUploadTexts::outcome(m_name, m_fileName, outcome, m_sha256, m_limits));
    if (outcome.kind != UploadOutcome::Kind::Uploaded) {
        m_view->showStage(Stage::Ready);
        endIfOver();
        return;
    }
    m_view->showStage(Stage::Uploaded);
    watchForReply();
}

// The first poll leaves after one interval, a second after the upload, not at once.
void FirmwareUploadSession::watchForReply() {
    m_watch.start();
    m_poll.start();
}

void FirmwareUploadSession::pollReplied(const QString& ip) {
    if (!m_watch.isActive()) return;
    const discovery::NodeList& nodes = m_discovery.nodes();
    const protocol::ArtNetNode* node = nodes.at(nodes.indexOf(ip));
    if (!node) return;
    // The new firmware may take another address (DHCP): the node is its MAC.
    const QString mac = discovery::NodeList::macKey(m_node);
    if (ip != m_ip && (mac.isEmpty() || discovery::NodeList::macKey(*node) != mac)) return;
    // Stopped before the text and endIfOver(): later replies are then ignored, and ended() can
    // become true.
    m_watch.stop();
    m_poll.stop();
    tell(FirmwareUploadTexts::reportsFirmware(discovery::shownText(node->GetShortName()),
                                              node->GetFirmwareVersionHi(),
                                              node->GetFirmwareVersionLo()));
    endIfOver();
}

// A single-shot timer is already inactive when it fires, so ended() holds here once the window is
// closed. The text gets 60000 / 1000 = 60 seconds.
void FirmwareUploadSession::watchEnded() {
    m_poll.stop();
    tell(FirmwareUploadTexts::silentAfterUpload(m_name, kWatchMs / 1000));
    endIfOver();
}

void FirmwareUploadSession::tell(const QString& text) {
    m_view->showMessage(text);
    // The dialogue breaks lines at a carriage return; the status line gets a space there, in a
    // copy of the text.
    m_discovery.showOutcome(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')));
}

void FirmwareUploadSession::endIfOver() {
    if (ended()) emit over();
}

}  // namespace zeph::commands
