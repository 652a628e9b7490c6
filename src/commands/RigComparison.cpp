#include "commands/RigComparison.h"

#include <QHash>
#include <algorithm>

#include "discovery/QtText.h"
#include "protocol/Ipv4.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using discovery::qs;
using discovery::shownText;
using protocol::ArtNetNode;

namespace {

const QString kMacField = QStringLiteral("MAC address");

QString macKey(const QString& mac) {
    const QString key = mac.toUpper();
    return key == QLatin1String("00:00:00:00:00:00") ? QString() : key;
}

// Pairs each unpaired file node with the first unpaired network node that
// has the same key (none for an empty key), in file order.
template <class FileKey, class NetworkKey>
void pairBy(const RigFile& file, const std::vector<const ArtNetNode*>& network,
            std::vector<int>& pairOfFile, std::vector<int>& pairOfNetwork, FileKey fileKey,
            NetworkKey networkKey) {
    QHash<QString, QList<int>> unpaired;
    for (int n = static_cast<int>(network.size()) - 1; n >= 0; --n) {
        const QString key = networkKey(*network[n]);
        if (pairOfNetwork[n] < 0 && !key.isEmpty()) unpaired[key].append(n);
    }
    for (int f = 0; f < static_cast<int>(file.nodes.size()); ++f) {
        if (pairOfFile[f] >= 0) continue;
        const QString key = fileKey(file.nodes[f]);
        auto found = unpaired.find(key);
        if (key.isEmpty() || found == unpaired.end() || found->isEmpty()) continue;
        const int n = found->takeLast();
        pairOfFile[f] = n;
        pairOfNetwork[n] = f;
    }
}

void compareText(QList<RigDifference>& differences, const char* field, const QString& file,
                 const QString& network) {
    if (file != network)
        differences.append({QLatin1String(field), shownText(file), shownText(network)});
}

// The pair's differences and status; a node whose records did not arrive is missing.
void comparePair(const RigNode& fileNode, const ArtNetNode& node, bool answered, RigRow& row) {
    const NodeSettingsFile& f = fileNode.settings;
    if (!answered || !protocol::recordsArrived(node)) {
        row.status = RigStatus::Missing;
        row.note = QStringLiteral("listed, but its settings did not arrive");
        return;
    }
    QList<RigDifference>& d = row.differences;
    compareText(d, "model", f.model, qs(node.GetDeviceType()));
    compareText(d, "firmware", f.firmware, qs(node.GetFirmwareVersion()));
    compareText(d, "short name", f.shortName, qs(node.GetShortName()));
    compareText(d, "long name", f.longName, qs(node.GetLongName()));
    for (protocol::SettingsRecordKind kind : protocol::recordsUsedBy(node)) {
        const protocol::RecordKind& k = protocol::recordKind(kind);
        const auto saved = f.records.find(kind);
        if (saved == f.records.end()) {
            QStringList held;
            for (const auto& [other, bytes] : f.records)
                held << NodeSettingsFile::recordTitle(other);
            d.append({QStringLiteral("settings record"), held.join(QStringLiteral(", ")),
                      QLatin1String(k.title)});
            continue;
        }
        // The MAC inside a record is the device's, not a setting: the row's note names it.
        for (const protocol::FieldDifference& field :
             protocol::fieldDifferences(kind, saved->second, k.kept(node))) {
            if (field.name != kMacField.toStdString())
                d.append({qs(field.name), qs(field.a), qs(field.b)});
        }
    }
    const bool sameDevice = macKey(f.mac) == macKey(qs(node.GetMACAddress()));
    if (!sameDevice) {
        row.note = QStringLiteral("another device: MAC %1 (in the file: %2)")
                       .arg(qs(node.GetMACAddress()), shownText(f.mac));
    }
    row.status = d.isEmpty()  ? RigStatus::Same
                 : sameDevice ? RigStatus::Differs
                              : RigStatus::Replaced;
}

bool byAddress(const RigRow& a, const RigRow& b) {
    const auto ka = protocol::parseIpv4(a.ipAddress.toStdString());
    const auto kb = protocol::parseIpv4(b.ipAddress.toStdString());
    if (ka && kb && *ka != *kb) return *ka < *kb;
    if (ka.has_value() != kb.has_value()) return ka.has_value();
    return a.ipAddress != b.ipAddress ? a.ipAddress < b.ipAddress : a.mac < b.mac;
}

}  // namespace

QString RigRow::differencesText() const {
    QStringList parts;
    for (const RigDifference& d : differences)
        parts << QStringLiteral("%1: %2 → %3").arg(d.field, d.fileValue, d.networkValue);
    return parts.join(QStringLiteral("; "));
}

RigComparison RigComparison::of(const RigFile& file, const std::vector<const ArtNetNode*>& network,
                                const QStringList& unanswered) {
    std::vector<int> pairOfFile(file.nodes.size(), -1);
    std::vector<int> pairOfNetwork(network.size(), -1);
    pairBy(file, network, pairOfFile, pairOfNetwork,
           [](const RigNode& f) { return macKey(f.settings.mac); },
           [](const ArtNetNode& n) { return macKey(qs(n.GetMACAddress())); });
    pairBy(file, network, pairOfFile, pairOfNetwork,
           [](const RigNode& f) { return f.settings.shortName; },
           [](const ArtNetNode& n) { return qs(n.GetShortName()); });
    pairBy(file, network, pairOfFile, pairOfNetwork,
           [](const RigNode& f) { return f.settings.ipAddress; },
           [](const ArtNetNode& n) { return qs(n.GetIPAddress()); });

    RigComparison comparison;
    const auto networkRow = [](const ArtNetNode& node, RigRow& row) {
        row.networkMac = qs(node.GetMACAddress());
        row.name = shownText(node.GetShortName());
        row.ipAddress = qs(node.GetIPAddress());
        row.mac = row.networkMac;
    };
    for (int f = 0; f < static_cast<int>(file.nodes.size()); ++f) {
        const NodeSettingsFile& saved = file.nodes[f].settings;
        RigRow row;
        row.fileNode = f;
        if (pairOfFile[f] < 0) {
            row.status = RigStatus::Missing;
            row.name = shownText(saved.shortName);
            row.ipAddress = shownText(saved.ipAddress);
            row.mac = shownText(saved.mac);
            row.note = QStringLiteral("not answering");
        } else {
            const ArtNetNode& node = *network[pairOfFile[f]];
            networkRow(node, row);
            comparePair(file.nodes[f], node, !unanswered.contains(row.networkMac), row);
        }
        comparison.m_rows.append(std::move(row));
    }
    for (std::size_t n = 0; n < network.size(); ++n) {
        if (pairOfNetwork[n] >= 0) continue;
        RigRow row;
        row.status = RigStatus::New;
        networkRow(*network[n], row);
        row.note = QStringLiteral("not in the file");
        comparison.m_rows.append(std::move(row));
    }
    std::stable_sort(comparison.m_rows.begin(), comparison.m_rows.end(), byAddress);
    return comparison;
}

QString RigComparison::statusText(RigStatus status) {
    switch (status) {
    case RigStatus::Same: return QStringLiteral("same");
    case RigStatus::Differs: return QStringLiteral("differs");
    case RigStatus::Missing: return QStringLiteral("missing");
    case RigStatus::New: return QStringLiteral("new");
    case RigStatus::Replaced: break;
    }
    return QStringLiteral("replaced");
}

int RigComparison::count(RigStatus status) const {
    return static_cast<int>(std::count_if(
        m_rows.begin(), m_rows.end(), [status](const RigRow& r) { return r.status == status; }));
}

QString RigComparison::countsText() const {
    const int n = static_cast<int>(m_rows.size());
    return QStringLiteral("%1: %2 same, %3 differing, %4 missing, %5 new, %6 replaced")
        .arg(n == 1 ? QStringLiteral("1 node") : QStringLiteral("%1 nodes").arg(n))
        .arg(count(RigStatus::Same))
        .arg(count(RigStatus::Differs))
        .arg(count(RigStatus::Missing))
        .arg(count(RigStatus::New))
        .arg(count(RigStatus::Replaced));
}

QStringList RigComparison::lines(bool everyRow) const {
    QStringList lines{countsText()};
    for (const RigRow& row : m_rows) {
        if (!everyRow && row.status == RigStatus::Same) continue;
        QStringList details;
        if (!row.differences.isEmpty()) details << row.differencesText();
        if (!row.note.isEmpty()) details << row.note;
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                     .arg(statusText(row.status), row.ipAddress, row.mac, row.name,
                          details.join(QStringLiteral("; ")));
    }
    return lines;
}

}  // namespace zeph::commands
