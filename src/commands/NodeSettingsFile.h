#pragma once
// A node's settings as a JSON file, for backing a node up and for setting up
// a replacement: a format marker and version, the node's model, firmware,
// MAC, address and names, every record received from it as hex, and each
// settings record's fields decoded by name. The fields are for people to
// read and diff; the hex is what a load restores. No widgets here.
//
//   {"format": "zEPH Configuration node settings", "version": 1,
//    "saved": "2024-05-01T20:15:00Z", "model": "zEPH4 PRO", "firmware": "v4.2",
//    "mac": "02:7C:4D:01:00:02", "ipAddress": "10.77.0.11",
//    "shortName": "FOH Bridge", "longName": "…",
//    "records": {"pollReply": {"hex": "…"},
//                "extended": {"hex": "…", "fields": {"port 1 universe": 0, …}}}}

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "protocol/ArtNetNode.h"
#include "protocol/FieldNames.h"

namespace zeph::commands {

struct NodeSettingsReading;

class NodeSettingsFile {
public:
    static constexpr int kVersion = 1;
    static const QString kFormat;

    // The node the settings were saved from (poll reply texts).
    QString model;
    QString firmware;
    QString mac;
    QString ipAddress;
    QString shortName;
    QString longName;
    QDateTime saved;                              // UTC; not validated on reading (for people)
    std::optional<protocol::Datagram> pollReply;  // for reference; never restored
    std::map<protocol::SettingsRecordKind, protocol::Datagram> records;

    // Every record the node holds from its replies.
    static NodeSettingsFile of(const protocol::ArtNetNode& node, const QDateTime& saved);

    QByteArray toJson() const;
    // The node's part of the file (no format, version or date): what a rig
    // file holds for each of its nodes.
    QJsonObject nodeObject() const;

    // The file's contents, or the reason it cannot be read as such a file.
    static NodeSettingsReading fromJson(const QByteArray& json);
    // A node's part read back (saved stays unset), or why it cannot be.
    static NodeSettingsReading fromNodeObject(const QJsonObject& node);

    // The JSON object of a file's text; nothing, with the reason, for text
    // that is not JSON. An array reads as an empty object.
    static std::optional<QJsonObject> parsedObject(const QByteArray& json, QString& error);
    // Why a file whose "version" is not `version` is not read; nothing when it is.
    static std::optional<QString> versionRefusal(const QJsonObject& root, int version);

    // Why these records cannot go into `node` (named `nodeName` in the text):
    // a file of another record type or generation, or one that lacks a record
    // the node works with. Nothing when they can.
    std::optional<QString> refusalFor(const protocol::ArtNetNode& node,
                                      const QString& nodeName) const;

    // Replaces the node's records that it works with by the file's (refusalFor
    // must have answered nothing), byte for byte except the node's own MAC
    // address and, unless takeIdentity, its address, subnet mask, gateway and
    // network mode. Answers the records replaced, in recordsUsedBy order.
    std::vector<protocol::SettingsRecordKind> restoreInto(protocol::ArtNetNode& node,
                                                          bool takeIdentity) const;

    // "extended settings", "pixel settings", … for texts.
    static QString recordTitle(protocol::SettingsRecordKind kind);
};

struct NodeSettingsReading {
    std::optional<NodeSettingsFile> file;
    QString error;  // why not, when there is no file
};

}  // namespace zeph::commands
