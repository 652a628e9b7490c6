#include "commands/RigCompare.h"

#include <QFile>
#include <QFileInfo>

#include "discovery/QtText.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using discovery::Alert;
using discovery::nodeName;
using protocol::ArtNetNode;

namespace {

const QString kNotCompared = QStringLiteral("Rig Not Compared");
const QString kNotLoaded = NodeSettingsBackup::notLoadedTitle();

}  // namespace

RigCompare::RigCompare(discovery::Discovery& discovery, RigReading& reading, RigDialogs& dialogs,
                       NodeSettingsBackup& backup, int answerMs, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_reading(reading),
      m_dialogs(dialogs),
      m_backup(backup) {
    // Asked twice, as every settings request.
    m_loadTimeout.setSingleShot(true);
    m_loadTimeout.setInterval(2 * answerMs + answerMs / 2);
    connect(&m_loadTimeout, &QTimer::timeout, this, [this] {
        if (!m_pending) return;
        const ArtNetNode* node =
            m_discovery.nodes().at(m_discovery.nodes().indexOfMac(m_pending->mac));
        m_pending.reset();
        m_discovery.alerts().run(Alert::refusal(
            kNotLoaded, QStringLiteral("The settings of %1 did not arrive when it was opened: "
                                       "nothing was loaded.")
                            .arg(node ? nodeName(*node) : QStringLiteral("the node"))));
    });
    connect(&m_discovery, &discovery::Discovery::recordShown, this, &RigCompare::recordShown);
}

void RigCompare::compareWithRigFile() {
    const QString path =
        m_discovery.gate().heldWhile([this] { return m_dialogs.openRigFileName(); });
    if (!path.isEmpty()) compareWith(path);
}

bool RigCompare::compareWith(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&](const QString& why) {
        m_discovery.alerts().run(
            Alert::refusal(kNotCompared, QStringLiteral("%1:\r%2").arg(name, why)));
        return false;
    };
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return refuse(in.errorString());
    if (in.size() > RigFile::kMaxFileBytes)
        return refuse(QStringLiteral("The file is too large to be a rig file."));
    RigFileReading reading = RigFile::fromJson(in.read(RigFile::kMaxFileBytes));
    if (!reading.file) return refuse(reading.error);
    m_file = std::move(reading.file);
    m_path = path;
    readNodes();
    return true;
}

void RigCompare::compareAgain() {
    if (m_file) readNodes();
}

void RigCompare::readNodes() {
    const QStringList macs = RigFetch::rigNodes(m_discovery.nodes());
    m_reading.read(
        QStringLiteral("Compare With Rig File"), macs,
        [this, macs] {
            std::vector<const ArtNetNode*> network;
            for (const QString& mac : macs) {
                if (const ArtNetNode* node =
                        m_discovery.nodes().at(m_discovery.nodes().indexOfMac(mac)))
                    network.push_back(node);
            }
            m_comparison = RigComparison::of(*m_file, network, m_reading.fetch().unanswered());
            m_dialogs.finishProgress();
            m_discovery.showOutcome(
                QStringLiteral("Compared with %1: %2")
                    .arg(QFileInfo(m_path).fileName(), m_comparison.countsText()));
            emit compared();
        },
        [this] { m_discovery.showOutcome(QStringLiteral("Compare With Rig File cancelled")); });
}

ArtNetNode* RigCompare::networkNode(int row) const {
    if (row < 0 || row >= m_comparison.rows().size()) return nullptr;
    const QString& mac = m_comparison.rows()[row].networkMac;
    return mac.isEmpty() ? nullptr : m_discovery.nodes().at(m_discovery.nodes().indexOfMac(mac));
}

void RigCompare::openNode(int row) {
    if (const ArtNetNode* node = networkNode(row))
        m_discovery.openNodeAt(
            m_discovery.nodes().indexOfMac(discovery::qs(node->GetMACAddress())));
}

QString RigCompare::fileNodeText(int fileNode) const {
    const NodeSettingsFile& f = m_file->nodes[fileNode].settings;
    return discovery::shownText(QStringLiteral("%1, %2 %3, MAC %4")
                                    .arg(RigFile::nodeName(m_file->nodes[fileNode]), f.model,
                                         f.firmware, f.mac));
}

std::vector<int> RigCompare::fittingFileNodes(const ArtNetNode& node) const {
    std::vector<int> fitting;
    if (!m_file) return fitting;
    for (int f = 0; f < static_cast<int>(m_file->nodes.size()); ++f) {
        if (!m_file->nodes[f].settings.refusalFor(node, nodeName(node))) fitting.push_back(f);
    }
    return fitting;
}

void RigCompare::loadFileValues(int row) {
    const ArtNetNode* node = networkNode(row);
    const int fileNode = row >= 0 && row < m_comparison.rows().size()
                             ? m_comparison.rows()[row].fileNode
                             : -1;
    if (!node || fileNode < 0) return;  // a row with no node on one side
    loadAfterOpening(discovery::qs(node->GetMACAddress()), fileNode, std::nullopt);
}

void RigCompare::restoreFrom(int row) {
    const ArtNetNode* node = networkNode(row);
    if (!node || !m_file) return;
    const std::vector<int> fitting = fittingFileNodes(*node);
    if (fitting.empty()) {
        m_discovery.alerts().run(Alert::refusal(
            kNotLoaded, QStringLiteral("No node of %1 is a %2 of the same firmware generation as "
                                       "%3.")
                            .arg(QFileInfo(m_path).fileName(),
                                 node->IsPixelController() ? QStringLiteral("pixel controller")
                                                           : QStringLiteral("DMX node"),
                                 nodeName(*node))));
        return;
    }
    QStringList choices;
    int preselected = -1;
    const int paired = m_comparison.rows()[row].fileNode;
    for (int f : fitting) {
        if (f == paired) preselected = static_cast<int>(choices.size());
        choices << fileNodeText(f);
    }
    const QString into = nodeName(*node);
    const std::optional<RestoreChoice> choice = m_discovery.gate().heldWhile(
        [&] { return m_dialogs.chooseRestoreSource(into, choices, preselected); });
    if (!choice || choice->fileNode < 0 || choice->fileNode >= static_cast<int>(fitting.size()))
        return;
    loadAfterOpening(discovery::qs(node->GetMACAddress()), fitting[choice->fileNode],
                     choice->takeIdentity);
}

void RigCompare::loadAfterOpening(const QString& mac, int fileNode,
                                  std::optional<bool> takeIdentity) {
    m_pending.reset();
    const int listRow = m_discovery.nodes().indexOfMac(mac);
    ArtNetNode* node = m_discovery.nodes().at(listRow);
    if (!node) return;
    // Open already with its records shown: nothing more is on its way.
    if (m_discovery.openNode() == node && protocol::recordsArrived(*node)) {
        m_pending = PendingLoad{mac, fileNode, takeIdentity, {}};
        load();
        return;
    }
    if (!m_discovery.openNodeAt(listRow)) return;  // the user stayed with the open node
    const auto used = protocol::recordsUsedBy(*node);
    m_pending = PendingLoad{mac, fileNode, takeIdentity, {used.begin(), used.end()}};
    m_loadTimeout.start();
}

void RigCompare::recordShown(const QString& mac, protocol::SettingsRecordKind kind) {
    if (!m_pending || m_pending->mac != mac || m_pending->awaited.empty()) return;
    m_pending->awaited.erase(kind);
    // From the event loop: the reply is still being dispatched, and the load
    // may open its dialogue.
    if (m_pending->awaited.empty()) QTimer::singleShot(0, this, &RigCompare::load);
}

void RigCompare::load() {
    m_loadTimeout.stop();
    if (!m_pending) return;
    const PendingLoad pending = *m_pending;
    m_pending.reset();
    ArtNetNode* node = m_discovery.nodes().at(m_discovery.nodes().indexOfMac(pending.mac));
    if (!node || !m_file || node != m_discovery.openNode()) return;
    const RigNode& source = m_file->nodes[pending.fileNode];
    m_backup.loadInto(*node, source.settings,
                      QStringLiteral("%1, node %2").arg(QFileInfo(m_path).fileName(),
                                                        RigFile::nodeName(source)),
                      pending.takeIdentity);
}

}  // namespace zeph::commands
