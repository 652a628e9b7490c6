/*
 * Turns a rig into JSON text and back. Writing sorts the nodes by address and leaves each node's
 * own fields to NodeSettingsFile, adding only the fixtures. Reading checks from the outside in:
 * JSON, format, version, node list, then each node. The first failure refuses the whole file with
 * a text for the user, so a caller gets either a complete rig or none.
 */
#include "commands/RigFile.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "discovery/QtText.h"
#include "protocol/Ipv4.h"

namespace zeph::commands {

// Written by toJson and compared exactly by fromJson: with another text here, rig files saved
// earlier would be refused.
const QString RigFile::kFormat = QStringLiteral("zEPH Configuration rig");

namespace {

RigFileReading refused(const QString& why) { return {std::nullopt, why}; }

// Numeric order of dotted addresses; text that is no address sorts last, by its text.
bool byAddress(const RigNode& a, const RigNode& b) {
    const auto ka = protocol::parseIpv4(a.settings.ipAddress.toStdString());
    const auto kb = protocol::parseIpv4(b.settings.ipAddress.toStdString());
    if (ka && kb && *ka != *kb) return *ka < *kb;
    if (ka.has_value() != kb.has_value()) return ka.has_value();
    if (a.settings.ipAddress != b.settings.ipAddress)
        return a.settings.ipAddress < b.settings.ipAddress;
    // Nodes that share an address are ordered by MAC, so their order in the file does not depend
    // on the order they were listed in.
    return a.settings.mac < b.settings.mac;
}

// A missing key and a value that is not a string both give empty text, so callers need no check of
// their own.
QString text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

}  // namespace

QString RigFile::nodeName(const RigNode& node) {
    const QString name = discovery::shownText(node.settings.shortName);
    const QString ip = discovery::shownText(node.settings.ipAddress);
    return name.isEmpty() ? ip : QStringLiteral("%1 (%2)").arg(name, ip);
}

RigNode RigFile::nodeOf(const protocol::ArtNetNode& node) {
    RigNode rig{NodeSettingsFile::of(node, QDateTime()), std::nullopt};
    // A node without a stored poll reply has nothing to clear. The report's bytes are zeroed in
    // place, so the reply keeps its length and the other fields their offsets.
    if (auto& reply = rig.settings.pollReply) {
        std::fill_n(reply->begin() + protocol::pollreply::kNodeReport,
                    protocol::pollreply::kNodeReportSize, std::uint8_t{0});
    }
    return rig;
}

QByteArray RigFile::toJson() const {
    // Pointers are sorted, so this const method neither reorders nor copies the nodes.
    std::vector<const RigNode*> sorted;
    for (const RigNode& node : nodes) sorted.push_back(&node);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RigNode* a, const RigNode* b) { return byAddress(*a, *b); });
    QJsonArray list;
    for (const RigNode* node : sorted) {
        QJsonObject entry = node->settings.nodeObject();
        // QJsonObject keeps its keys sorted, so the place of this insert does not affect the text
        // written.
        if (node->fixtures) entry.insert("fixtures", *node->fixtures);
        list.append(entry);
    }
    const QJsonObject root{
        {"format", kFormat},
        {"version", kVersion},
        {"saved", saved.toUTC().toString(Qt::ISODate)},
        {"interface", QJsonObject{{"name", interfaceName},
                                  {"address", interfaceAddress},
                                  {"subnetMask", interfaceSubnetMask}}},
        {"nodes", list},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

RigFileReading RigFile::fromJson(const QByteArray& json) {
    QString error;
    const std::optional<QJsonObject> root = NodeSettingsFile::parsedObject(json, error);
    if (!root) return refused(error);
    // The format is checked before the version, since a version number means something only once
    // the kind of file is known. A single node's file gets its own text, which points to the right
    // command.
    if (text(*root, "format") != kFormat) {
        if (text(*root, "format") == NodeSettingsFile::kFormat)
            return refused(QStringLiteral("The file holds one node's settings, not a rig: load it "
                                          "with File | Load Node Settings."));
        return refused(QStringLiteral("The file is not a rig file of zEPH Configuration."));
    }
    if (const auto refusal = NodeSettingsFile::versionRefusal(*root, kVersion))
        return refused(*refusal);
    const QJsonValue nodes = root->value(QStringLiteral("nodes"));
    if (!nodes.isArray()) return refused(QStringLiteral("The file has no \"nodes\" list."));

    RigFile file;
    // A missing or unreadable date gives an invalid QDateTime and does not refuse the file;
    // likewise a missing interface leaves its three texts empty.
    file.saved = QDateTime::fromString(text(*root, "saved"), Qt::ISODate);
    const QJsonObject interface = root->value(QStringLiteral("interface")).toObject();
    file.interfaceName = text(interface, "name");
    file.interfaceAddress = text(interface, "address");
    file.interfaceSubnetMask = text(interface, "subnetMask");

    QHash<QString, int> macs;  // to the node's number, from 1
    const QJsonArray list = nodes.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const QJsonObject entry = list[i].toObject();
        const QString where = QStringLiteral("Node %1 of the file").arg(number);
        if (!list[i].isObject())
            return refused(QStringLiteral("%1 is not a JSON object.").arg(where));
        NodeSettingsReading reading = NodeSettingsFile::fromNodeObject(entry);
        if (!reading.file) {
            const QString ip = discovery::shownText(text(entry, "ipAddress"));
            return refused(QStringLiteral("%1%2: %3")
                               .arg(where,
                                    ip.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(ip),
                                    reading.error));
        }
        RigNode node{std::move(*reading.file), std::nullopt};
        // Written by the RDM side; anything but a list is passed over, not refused.
        if (const QJsonValue fixtures = entry.value(QStringLiteral("fixtures")); fixtures.isArray())
            node.fixtures = fixtures.toArray();
        // Upper case, so that the same MAC written once as "0a:…" and once as "0A:…" is found to
        // be a duplicate.
        const QString mac = node.settings.mac.toUpper();
        if (const auto twin = macs.constFind(mac); twin != macs.constEnd()) {
            return refused(QStringLiteral("Nodes %1 and %2 of the file have the same MAC address "
                                          "%3: a node is in a rig once.")
                               .arg(*twin)
                               .arg(number)
                               .arg(discovery::shownText(node.settings.mac)));
        }
        // The number is kept with the MAC so that a later duplicate can name both places, such as
        // nodes 2 and 5.
        macs.insert(mac, number);
        file.nodes.push_back(std::move(node));
    }
    return {std::move(file), {}};
}

}  // namespace zeph::commands
