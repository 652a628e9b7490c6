#pragma once
// Every node of a rig in one JSON file (File | Save Rig…): the format and
// version, when and from which interface of the computer it was saved, and
// per node what a node settings file holds (NodeSettingsFile::nodeObject),
// plus the node's RDM fixtures where they are known. Written to diff well in
// a text tool: keys in a fixed (sorted) order, one line per field, the nodes
// one after another by IP address. See docs/rig-file.md.
//
//   {"format": "zEPH Configuration rig", "version": 1,
//    "saved": "2024-05-01T20:15:00Z",
//    "interface": {"name": "eth0", "address": "10.77.0.1", "subnetMask": "255.255.0.0"},
//    "nodes": [{"ipAddress": "10.77.0.10", "mac": "…", …, "records": {…},
//               "fixtures": […]}, …]}

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <optional>
#include <vector>

#include "commands/NodeSettingsFile.h"

namespace zeph::commands {

struct RigFileReading;

struct RigNode {
    NodeSettingsFile settings;  // its saved stays unset: the rig's date holds
    // The node's RDM fixtures, kept as the RDM side writes them; unset while
    // none are known (nothing is written then).
    std::optional<QJsonArray> fixtures;
};

class RigFile {
public:
    static constexpr int kVersion = 1;
    static const QString kFormat;
    // A rig of 10 000 nodes is some 100 MB; anything larger is not a rig file.
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

    QDateTime saved;  // UTC
    QString interfaceName;
    QString interfaceAddress;
    QString interfaceSubnetMask;
    std::vector<RigNode> nodes;

    // A node as the rig keeps it: its node settings file, with the node
    // report of its poll reply cleared (the report counts the node's replies,
    // and would make every save of an unchanged rig differ).
    static RigNode nodeOf(const protocol::ArtNetNode& node);

    // The nodes by IP address (numerically), whatever their order here.
    QByteArray toJson() const;
    // The file's contents, or the reason it cannot be read as a rig file.
    static RigFileReading fromJson(const QByteArray& json);

    // "FOH Bridge (10.77.0.11)": how texts name a node of the file.
    static QString nodeName(const RigNode& node);
};

struct RigFileReading {
    std::optional<RigFile> file;
    QString error;  // why not, when there is no file
};

}  // namespace zeph::commands
