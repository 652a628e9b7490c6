/*
 * Moves a node's settings between its stored records, a JSON file and the panels, and sends
 * nothing itself. Saving turns the records into JSON and writes the file; loading reads and checks
 * a file, copies its records over the node's, then refills and marks the panels for the user's
 * Apply. Each load passes mayLoadInto and refusalFor before load changes anything. m_beforeLoad
 * keeps the records the last load replaced, until discardLoad puts back those whose panels still
 * carry the marks.
 */
#include "commands/NodeSettingsBackup.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "commands/NodeTarget.h"
#include "discovery/QtText.h"
#include "panels/ControlValues.h"
#include "panels/NetworkPanel.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using discovery::Alert;
using discovery::nodeName;
using discovery::qs;
using discovery::shownText;
using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

namespace {

const QString kNotSaved = QStringLiteral("Settings Not Saved");
const QString kNotLoaded = NodeSettingsBackup::notLoadedTitle();

// "FOH Bridge (zEPH4 PRO v4.2)": the node a file was saved from.
QString sourceOf(const NodeSettingsFile& file) {
    return shownText(QStringLiteral("%1 (%2 %3)").arg(file.shortName, file.model, file.firmware));
}

QString notArrived(const ArtNetNode& node) {
    return QStringLiteral("The settings of %1 have not arrived from it yet.\rWait until its "
                          "panels are filled, then try again.")
        .arg(nodeName(node));
}

}  // namespace

NodeSettingsBackup::NodeSettingsBackup(discovery::Discovery& discovery,
                                       discovery::PanelFills& fills, panels::PanelBindings& panels,
                                       WriteConfirmation& confirmation,
                                       SettingsFileDialogs& dialogs, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_fills(fills),
      m_panels(panels),
      m_confirmation(confirmation),
      m_dialogs(dialogs) {}

void NodeSettingsBackup::refuse(const QString& message, const QString& why) {
    m_discovery.alerts().run(Alert::refusal(message, why));
}

ArtNetNode* NodeSettingsBackup::nodeWithRecords(const QString& message) {
    ArtNetNode* node = NodeTarget(m_discovery).selectedOrRefuse();
    if (node && !protocol::recordsArrived(*node)) {
        refuse(message, notArrived(*node));
        return nullptr;
    }
    return node;
}

QString NodeSettingsBackup::suggestedFileName(const ArtNetNode& node) {
    QString name = qs(node.GetShortName()).trimmed();
    // A node whose name is empty or only spaces is named by its device type.
    if (name.isEmpty()) name = qs(node.GetDeviceType());
    // The colons become hyphens before the filter below, which would turn them into underscores. A
    // node "FOH/L" gives "FOH_L 02-7C-4D-01-00-02.json".
    name += QLatin1Char(' ') + qs(node.GetMACAddress()).replace(QLatin1Char(':'), QLatin1Char('-'));
    // Whatever a file system or a shell might take amiss becomes "_".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 ._-]")), QStringLiteral("_"));
    return name.trimmed() + QStringLiteral(".json");
}

void NodeSettingsBackup::saveNodeSettings() {
    const ArtNetNode* node = nodeWithRecords(kNotSaved);
    if (!node) return;
    // Built before the dialogue opens, so the saved time is that of the command, not of the moment
    // a file name was chosen.
    const QByteArray json = NodeSettingsFile::of(*node, QDateTime::currentDateTimeUtc()).toJson();
    const QString path = m_discovery.gate().heldWhile(
        [&] { return m_dialogs.saveFileName(suggestedFileName(*node)); });
    if (path.isEmpty()) return;

    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves an earlier file of that name whole.
    QSaveFile file(path);
    // A short write counts as a failure: commit is reached only when every byte was taken.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit();
    if (!written) {
        refuse(kNotSaved, QStringLiteral("Could not write %1:\r%2").arg(path, file.errorString()));
        return;
    }
    m_discovery.showOutcome(
        QStringLiteral("Settings of %1 saved to %2").arg(nodeName(*node), path));
}

bool NodeSettingsBackup::mayLoadInto(const ArtNetNode& node) {
    if (!protocol::recordsArrived(node)) {
        refuse(kNotLoaded, notArrived(node));
        return false;
    }
    if (m_confirmation.waitingFor(node)) {
        refuse(kNotLoaded, QStringLiteral("A settings write to %1 is still being read back.\rTry "
                                          "again in a moment.")
                               .arg(nodeName(node)));
        return false;
    }
    return true;
}

void NodeSettingsBackup::loadNodeSettings() {
    ArtNetNode* node = NodeTarget(m_discovery).selectedOrRefuse();
    // Asked here so that the user does not pick a file in vain; loadInto asks again, since it can
    // also be called directly.
    if (!node || !mayLoadInto(*node)) return;
    const QString path = m_discovery.gate().heldWhile([&] { return m_dialogs.openFileName(); });
    if (path.isEmpty()) return;
    const std::optional<NodeSettingsFile> file = readFile(path);
    // The empty last argument makes loadInto ask whether to take the file's network identity.
    if (file) loadInto(*node, *file, QFileInfo(path).fileName(), std::nullopt);
}

void NodeSettingsBackup::loadInto(ArtNetNode& node, const NodeSettingsFile& file,
                                  const QString& source, std::optional<bool> takeIdentity) {
    if (!mayLoadInto(node)) return;
    // The fit is tested before the question, so the user is not asked about a file that cannot be
    // loaded.
    if (const auto refusal = file.refusalFor(node, nodeName(node))) {
        refuse(kNotLoaded, QStringLiteral("%1:\r%2").arg(source, *refusal));
        return;
    }
    // A caller's false is an answer and skips the question. confirmLoad may give yes, no or
    // nothing; nothing leaves takeIdentity empty, and the test after it gives up the load with the
    // node unchanged.
    if (!takeIdentity) {
        takeIdentity = m_discovery.gate().heldWhile(
            [&] { return m_dialogs.confirmLoad(loadQuestion(file, node)); });
    }
    if (!takeIdentity) return;
    load(node, file, *takeIdentity);
}

void NodeSettingsBackup::load(ArtNetNode& node, const NodeSettingsFile& file, bool takeIdentity) {
    // The file's values replace whatever the panels held, and stay unapplied
    // until the user's Apply writes them.
    m_panels.changes().clearAll();
    // The copies have to be taken before restoreInto overwrites the records. One load is
    // remembered at a time: loading into another node replaces what was kept for the first.
    m_beforeLoad = {node.GetMACAddress(), {}};
    for (SettingsRecordKind kind : protocol::recordsUsedBy(node)) {
        const protocol::Bytes kept = protocol::recordKind(kind).kept(node);
        m_beforeLoad.records.emplace_back(kind, std::vector<std::uint8_t>(kept.begin(), kept.end()));
    }
    const std::vector<SettingsRecordKind> restored = file.restoreInto(node, takeIdentity);
    // Only the records that were really restored are filled and marked. The marks do double duty:
    // they show the panels as unapplied, and discardLoad reads them to tell whether a record is
    // still the load's.
    for (SettingsRecordKind kind : restored) m_fills.fillRecord(node, kind);
    for (SettingsRecordKind kind : restored)
        m_panels.changes().markPanels(m_panels.writtenPanels(node, kind));
    const bool pixel = node.IsPixelController();
    if (takeIdentity) showNames(file, pixel);
    // A pixel controller's settings are spread over two records with an Apply each, so the message
    // has to name both.
    const QString apply = pixel ? QStringLiteral("Apply Settings and Apply Pixel Settings")
                                : QStringLiteral("Apply Settings");
    if (!takeIdentity) {
        m_discovery.showOutcome(QStringLiteral("Settings of %1 loaded into %2, which keeps its "
                                               "network identity: review them, then press %3")
                                    .arg(sourceOf(file), nodeName(node), apply));
        return;
    }
    // The address of the record the settings write sends.
    const std::string address = node.UsesLegacySettings() ? node.GetSettingsIPAddress()
                                                           : node.GetSettingsNewIPAddress();
    m_discovery.showOutcome(QStringLiteral("Settings of %1 loaded into %2 with the file's network "
                                           "identity (address %3 after Apply; Update Name sends "
                                           "the names): review them, then press %4")
                                .arg(sourceOf(file), nodeName(node), qs(address), apply));
}

void NodeSettingsBackup::discardLoad(ArtNetNode& node) {
    // Another node than the one last loaded: what is kept stays for that one.
    if (m_beforeLoad.mac != node.GetMACAddress()) return;
    // A write of a record clears its panels' marks: the node holds the load then.
    for (const auto& [kind, record] : m_beforeLoad.records) {
        // Decided record by record. If a pixel controller's settings were applied and its pixel
        // settings were not, only the pixel record goes back. The final true puts the network
        // identity back as well, since the load may have replaced it.
        if (m_panels.changes().markedAsWhole(m_panels.writtenPanels(node, kind)))
            protocol::restoreRecord(node, kind, record, true);
    }
    // Forgotten after one use, so a second call has no records to put back.
    m_beforeLoad = {};
}

std::optional<NodeSettingsFile> NodeSettingsBackup::readFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        refuse(kNotLoaded, QStringLiteral("Could not read %1:\r%2").arg(path, in.errorString()));
        return std::nullopt;
    }
    // Tested before reading, so a large file picked by mistake is not taken into memory; a file of
    // exactly 1048576 bytes still passes.
    if (in.size() > kMaxFileBytes) {
        refuse(kNotLoaded,
               QStringLiteral("%1:\rThe file is too large to be a node settings file.").arg(name));
        return std::nullopt;
    }
    // The limit is given again because the size reported above need not be what the read would
    // deliver.
    NodeSettingsReading reading = NodeSettingsFile::fromJson(in.read(kMaxFileBytes));
    if (!reading.file) {
        refuse(kNotLoaded, QStringLiteral("%1:\r%2").arg(name, reading.error));
        return std::nullopt;
    }
    // A member of a local object is not moved on return by itself; without std::move the records
    // would be copied.
    return std::move(reading.file);
}

QString NodeSettingsBackup::loadQuestion(const NodeSettingsFile& file,
                                         const ArtNetNode& node) const {
    QString text = QStringLiteral("From: %1, MAC %2, %3")
                       .arg(sourceOf(file), shownText(file.mac), shownText(file.ipAddress));
    // A file whose saved time is absent or unreadable still loads; the question just leaves this
    // line out.
    if (file.saved.isValid()) {
        text += QStringLiteral("\rSaved: %1 UTC")
                    .arg(file.saved.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    text += QStringLiteral("\rInto: %1, a %2 %3")
                .arg(nodeName(node), qs(node.GetDeviceType()), qs(node.GetFirmwareVersion()));
    // Another model is only pointed out here. The differences that rule out a load were already
    // refused by refusalFor.
    if (file.model != qs(node.GetDeviceType()))
        text += QStringLiteral("\rThe file comes from another model.");
    return text + QStringLiteral(
                      "\rThe panels show the file's settings for review; nothing is sent "
                      "until you press Apply.");
}

// Called only for a load that takes the identity. It fills the two text fields and changes neither
// the node nor its records.
void NodeSettingsBackup::showNames(const NodeSettingsFile& file, bool pixel) {
    // The names travel in the poll reply, not in a settings record: they wait
    // in the network panel for Update Name.
    const panels::NetworkPanel& names =
        pixel ? m_panels.networkVoxir().panel() : m_panels.network().panel();
    panels::setText(names.shortName, shownText(file.shortName));
    panels::setText(names.longName, shownText(file.longName));
}

}  // namespace zeph::commands
