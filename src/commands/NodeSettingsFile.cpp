/*
 * Converts a node's records to JSON and back, and decides whether a file's records fit a given
 * node. Each settings record is written twice, as hex and as readable fields: the hex is the data,
 * the fields are there for people and to detect edits by hand. Reading goes from fromJson, which
 * checks format and version, to fromNodeObject, which checks texts and records. refusalFor has to
 * be asked before restoreInto, which passes over a missing record without a word. Errors come back
 * as text to show to the user.
 */
#include "commands/NodeSettingsFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

#include "discovery/QtText.h"
#include "protocol/ByteOrder.h"
#include "protocol/Framing.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using protocol::ArtNetNode;
using protocol::Bytes;
using protocol::Datagram;
using protocol::SettingsRecordKind;

const QString NodeSettingsFile::kFormat = QStringLiteral("zEPH Configuration node settings");

namespace {

// The poll reply's record in the file.
constexpr std::size_t kPollReplySize = protocol::kPollReplySize;

QString hexOf(Bytes bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex());
}

std::optional<Datagram> bytesOfHex(const QString& text) {
    // fromHex does not fail on bad input: it skips characters it cannot read and accepts an odd
    // number of digits. Without these tests damaged text would turn into other bytes instead of an
    // error.
    if (text.size() % 2 != 0) return std::nullopt;
    for (QChar c : text) {
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    return Datagram(bytes.begin(), bytes.end());
}

// A field's value as people read it: numbers, dotted addresses, the MAC text.
QJsonValue fieldValue(Bytes record, const protocol::RecordField& f) {
    // The width alone picks the form. Two bytes are read high byte first, so 01 02 becomes 258;
    // four become a dotted address and six a MAC.
    switch (f.width) {
    case 1: return record[f.at];
    case 2: return protocol::loadBe16(record, f.at);
    case 4: return discovery::qs(protocol::loadIpv4Text(record, f.at));
    case 6: return discovery::qs(protocol::formatMac(record, f.at));
    default: break;
    }
    // Any other width is listed byte by byte, as numbers.
    QJsonArray bytes;
    for (std::size_t k = 0; k < f.width; ++k) bytes.append(record[f.at + k]);
    return bytes;
}

// fromNodeObject compares a file's fields with this result. Renaming a field or changing the form
// of its value therefore makes files saved earlier fail as changed by hand.
QJsonObject decodedFields(SettingsRecordKind kind, Bytes record) {
    QJsonObject fields;
    for (const protocol::RecordField& f : protocol::recordFields(kind))
        fields.insert(QString::fromStdString(f.name), fieldValue(record, f));
    return fields;
}

// The names whose values differ between the two objects, a few of them.
QString differingNames(const QJsonObject& a, const QJsonObject& b) {
    constexpr int kShown = 4;
    QStringList names;
    // The names of both objects are gone through, so a field that only one of them has counts as a
    // difference too.
    QStringList keys = a.keys() + b.keys();
    keys.removeDuplicates();
    int more = 0;
    for (const QString& key : keys) {
        if (a.value(key) == b.value(key)) continue;
        if (names.size() < kShown) {
            names << discovery::shownText(key);
        } else {
            ++more;
        }
    }
    // With six differences the text shows four names and then "2 more".
    if (more > 0) names << QStringLiteral("%1 more").arg(more);
    return names.join(QStringLiteral(", "));
}

NodeSettingsReading refused(const QString& why) {
    return {std::nullopt, why};
}

// One record of the file, checked: hex text of the record's exact length
// that starts as its reply does.
std::optional<Datagram> readRecord(const QJsonValue& value, std::size_t size,
                                   protocol::OpCode replyCode, const QString& title,
                                   QString& error) {
    // A value that is not an object reads as an empty one, and so ends in the same error as an
    // object without hex.
    const QJsonValue hex = value.toObject().value(QStringLiteral("hex"));
    if (!hex.isString()) {
        error = QStringLiteral("The %1 record has no \"hex\" text.").arg(title);
        return std::nullopt;
    }
    std::optional<Datagram> bytes = bytesOfHex(hex.toString());
    if (!bytes) {
        error = QStringLiteral("The %1 record is not hexadecimal text.").arg(title);
        return std::nullopt;
    }
    // The length is settled before the next test, which reads the packet ID and OpCode at fixed
    // places in the bytes.
    if (bytes->size() != size) {
        error = QStringLiteral("The %1 record is %2 bytes long; it must be %3.")
                    .arg(title)
                    .arg(bytes->size())
                    .arg(size);
        return std::nullopt;
    }
    // This also catches a record stored under the wrong name whose length happens to fit: its
    // OpCode is that of another reply.
    if (!protocol::hasPacketId(*bytes) || protocol::loadLe16(*bytes, protocol::frame::kOpCode) !=
                                              protocol::opCodeValue(replyCode)) {
        error = QStringLiteral(
                    "The %1 record does not begin with the packet ID and OpCode of its "
                    "reply.")
                    .arg(title);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

QString NodeSettingsFile::recordTitle(SettingsRecordKind kind) {
    return QString::fromLatin1(protocol::recordKind(kind).title);
}

NodeSettingsFile NodeSettingsFile::of(const ArtNetNode& node, const QDateTime& saved) {
    using discovery::qs;
    NodeSettingsFile file;
    file.model = qs(node.GetDeviceType());
    file.firmware = qs(node.GetFirmwareVersion());
    file.mac = qs(node.GetMACAddress());
    file.ipAddress = qs(node.GetIPAddress());
    file.shortName = qs(node.GetShortName());
    file.longName = qs(node.GetLongName());
    file.saved = saved.toUTC();
    // The poll reply is optional: without a valid one the file simply has no such record.
    if (node.nodeValid())
        file.pollReply = Datagram(node.nodeRecord().begin(), node.nodeRecord().end());
    for (const protocol::RecordKind& k : protocol::recordKinds()) {
        // valid is a pointer to a member function of the node. A record that is not valid is left
        // out instead of being saved as if the node had sent it.
        if (!(node.*k.valid)()) continue;
        const Bytes record = k.kept(node);
        file.records[k.kind] = Datagram(record.begin(), record.end());
    }
    return file;
}

QJsonObject NodeSettingsFile::nodeObject() const {
    QJsonObject records;
    // Stored as hex only, without decoded fields.
    if (pollReply) records.insert(protocol::kPollReplyKey, QJsonObject{{"hex", hexOf(*pollReply)}});
    // this-> is needed because the local JSON object of the same name hides the member.
    for (const auto& [kind, bytes] : this->records) {
        records.insert(protocol::recordKind(kind).key,
                       QJsonObject{{"hex", hexOf(bytes)}, {"fields", decodedFields(kind, bytes)}});
    }
    // clang-format off
    return QJsonObject{
        {"model", model},          {"firmware", firmware},
        {"mac", mac},              {"ipAddress", ipAddress},
        {"shortName", shortName},  {"longName", longName},
        {"records", records},
    };
    // clang-format on
}

QByteArray NodeSettingsFile::toJson() const {
    QJsonObject root = nodeObject();
    // The three entries that describe the file as a whole are added here and not in nodeObject,
    // just as fromJson checks them and fromNodeObject does not.
    root.insert("format", kFormat);
    root.insert("version", kVersion);
    // of keeps the time in UTC, so the text ends in Z and is read back as UTC.
    root.insert("saved", saved.toString(Qt::ISODate));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QJsonObject> NodeSettingsFile::parsedObject(const QByteArray& json, QString& error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = QStringLiteral("The file is not JSON: %1 at character %2.")
                    .arg(parse.errorString())
                    .arg(parse.offset);
        return std::nullopt;
    }
    return document.object();  // empty for an array: it then names no format
}

std::optional<QString> NodeSettingsFile::versionRefusal(const QJsonObject& root, int version) {
    const QJsonValue value = root.value(QStringLiteral("version"));
    // A version that is missing, is text or has a fraction reads as -1 and is refused like a wrong
    // number.
    if (value.toInt(-1) == version) return std::nullopt;
    return QStringLiteral("The file is of format version %1; this program reads version %2.")
        .arg(value.isDouble() ? QString::number(value.toDouble()) : QStringLiteral("(none)"))
        .arg(version);
}

NodeSettingsReading NodeSettingsFile::fromJson(const QByteArray& json) {
    QString error;
    const std::optional<QJsonObject> root = parsedObject(json, error);
    if (!root) return refused(error);
    // Format and version come before the content, so a foreign file or one of another version is
    // named as such and not reported as having a missing text or record.
    if (root->value(QStringLiteral("format")).toString() != kFormat)
        return refused(
            QStringLiteral("The file is not a node settings file of zEPH Configuration."));
    if (const auto refusal = versionRefusal(*root, kVersion)) return refused(*refusal);
    NodeSettingsReading reading = fromNodeObject(*root);
    // An absent or unreadable time gives an invalid date, not a refusal.
    if (reading.file) {
        reading.file->saved =
            QDateTime::fromString(root->value(QStringLiteral("saved")).toString(), Qt::ISODate);
    }
    return reading;
}

NodeSettingsReading NodeSettingsFile::fromNodeObject(const QJsonObject& root) {
    NodeSettingsFile file;
    // The pointers lead into file, so the loop below fills its members directly; file must not be
    // moved before that loop is done.
    const std::pair<const char*, QString*> texts[] = {
        {"model", &file.model},
        {"firmware", &file.firmware},
        {"mac", &file.mac},
        {"ipAddress", &file.ipAddress},
        {"shortName", &file.shortName},
        {"longName", &file.longName},
    };
    for (const auto& [key, text] : texts) {
        const QJsonValue value = root.value(QLatin1String(key));
        // The text has to be there but may be empty, as for a node without a name.
        if (!value.isString())
            return refused(QStringLiteral("The file has no \"%1\" text.").arg(key));
        *text = value.toString();
    }

    // Without a records object the loop has nothing to do, and the test for an empty file at the
    // end refuses it.
    const QJsonObject records = root.value(QStringLiteral("records")).toObject();
    for (auto it = records.begin(); it != records.end(); ++it) {
        QString error;
        if (it.key() == QLatin1String(protocol::kPollReplyKey)) {
            file.pollReply = readRecord(it.value(), kPollReplySize, protocol::OpCode::PollReply,
                                        QStringLiteral("poll reply"), error);
            if (!file.pollReply) return refused(error);
            continue;
        }
        const protocol::RecordKind* record = protocol::recordKindNamed(it.key().toStdString());
        // An unknown record refuses the whole file; skipping it would load only part of the
        // settings without saying so.
        if (!record) {
            return refused(
                QStringLiteral("The file holds a record \"%1\" that this program does not know.")
                    .arg(discovery::shownText(it.key())));
        }
        const SettingsRecordKind kind = record->kind;
        const QString title = recordTitle(kind);
        std::optional<Datagram> bytes =
            readRecord(it.value(), record->size, record->replyCode, title, error);
        if (!bytes) return refused(error);
        // Fields changed by hand would not be loaded: say so rather than load the hex alone.
        const QJsonValue fields = it.value().toObject().value(QStringLiteral("fields"));
        const QJsonObject decoded = decodedFields(kind, *bytes);
        // A record without fields is accepted, since the hex is enough. Fields that are present
        // have to match in full: a removed or added entry counts as a change just like an altered
        // value.
        if (!fields.isUndefined() && fields.toObject() != decoded) {
            return refused(QStringLiteral("The %1 record's fields do not match its hex (%2): the "
                                          "file was changed by hand.\rOnly the hex is loaded: make "
                                          "the changes in the panels and save the settings again.")
                               .arg(title, differingNames(fields.toObject(), decoded)));
        }
        file.records[kind] = std::move(*bytes);
    }
    // The poll reply is kept apart from records, so a file with nothing but a poll reply is
    // refused here.
    if (file.records.empty()) return refused(QStringLiteral("The file holds no settings record."));
    return {std::move(file), {}};
}

std::optional<QString> NodeSettingsFile::refusalFor(const ArtNetNode& node,
                                                    const QString& nodeName) const {
    const auto used = protocol::recordsUsedBy(node);
    const auto holds = [this](SettingsRecordKind kind) { return records.count(kind) > 0; };
    const QString source = discovery::shownText(QStringLiteral("%1 %2").arg(model, firmware));
    const bool pixelNode = node.IsPixelController();
    // The tests go from the broad mismatch to the narrow one, so the user reads the real reason,
    // not just that some record is missing. A file with a Voxir record fits pixel controllers
    // only, and one without it fits DMX nodes only.
    if (holds(SettingsRecordKind::Voxir) != pixelNode) {
        return (pixelNode
                    ? QStringLiteral("The file holds the settings of a DMX node (%1), and %2 is "
                                     "a pixel controller.")
                    : QStringLiteral("The file holds the settings of a pixel controller (%1), "
                                     "and %2 is a DMX node."))
                   .arg(source, nodeName) +
               QStringLiteral("\rSettings load only onto a node of the same type.");
    }
    // Relies on recordsUsedBy giving at least one kind, with the settings record of the node's
    // generation first.
    const SettingsRecordKind generation = used.front();
    const bool legacyNode = generation == SettingsRecordKind::Legacy;
    const SettingsRecordKind other =
        legacyNode ? SettingsRecordKind::SettingsNew : SettingsRecordKind::Legacy;
    // A file with both generations passes, since the node's own is there. A file with neither
    // passes as well and is refused by the loop below, which names the missing record.
    if (!holds(generation) && holds(other)) {
        return (legacyNode
                    ? QStringLiteral("The file holds extended settings (firmware 3.0 and "
                                     "later: %1), and %2 runs firmware %3 with legacy settings.")
                    : QStringLiteral("The file holds legacy settings (firmware below 3.0: %1), "
                                     "and %2 runs firmware %3 with extended settings."))
                   .arg(source, nodeName, discovery::qs(node.GetFirmwareVersion())) +
               QStringLiteral(
                   "\rSettings load only between nodes of the same firmware generation.");
    }
    // Each record the node works with has to be in the file. Further ones do no harm, as
    // restoreInto does not look at them.
    for (SettingsRecordKind kind : used) {
        if (!holds(kind)) {
            return QStringLiteral("The file holds no %1 record, which %2 works with.")
                .arg(recordTitle(kind), nodeName);
        }
    }
    return std::nullopt;
}

std::vector<SettingsRecordKind> NodeSettingsFile::restoreInto(ArtNetNode& node,
                                                              bool takeIdentity) const {
    std::vector<SettingsRecordKind> restored;
    // Goes by the node's kinds, not the file's, so a record the node does not use is never put
    // into it. Only the kinds that restoreRecord accepted are returned, and the caller fills and
    // marks panels for just those.
    for (SettingsRecordKind kind : protocol::recordsUsedBy(node)) {
        const auto found = records.find(kind);
        if (found != records.end() &&
            protocol::restoreRecord(node, kind, found->second, takeIdentity))
            restored.push_back(kind);
    }
    return restored;
}

}  // namespace zeph::commands
