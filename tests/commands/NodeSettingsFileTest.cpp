// The node settings file: what it holds, the files it refuses and why, which
// nodes a file fits, and the bytes a load takes from it.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "commands/NodeSettingsFile.h"
#include "discovery/Discovery.h"
#include "RigNodes.h"

namespace zeph::testing {
namespace {

using commands::NodeSettingsFile;
using protocol::ArtNetNode;
using protocol::SettingsRecordKind;


// A zEPH4 PRO on firmware 3.7 with an extended record of its own values.
ArtNetNode currentDmxNode() {
    const PollReply reply = zeph4Pro(3, 7);
    ExtendedSettings s;
    s.mac = reply.mac;
    s.ports[1].universe = 9;
    // Array positions count from 0 but the file's field names from 1, so ports[1] and ports[2] are
    // read back as "port 2" and "port 3".
    s.ports[2].singleIp = "10.0.0.7";
    s.dstBegin = {3, 8, 0, 2, 2};
    s.filler = QByteArray(26, '\x5C');
    return nodeOf(reply, {s.bytes()});
}

// Goes through the format in both directions. The JSON is first read with Qt's own classes, so the
// names and texts in the file are fixed independently of the reader; then fromJson() must give
// back the same bytes. A change of a key that writer and reader both follow would therefore still
// fail here, as it should: files already saved use the old key.
TEST(NodeSettingsFile, HoldsTheNodesTextsRecordsAndFieldsAndReadsThemBack) {
    const ArtNetNode node = currentDmxNode();
    // A fixed time in UTC makes the saved text exact, with a Z at its end and no dependence on the
    // time zone of the machine.
    const QDateTime saved(QDate(2024, 5, 1), QTime(20, 15), Qt::UTC);
    const QByteArray json = NodeSettingsFile::of(node, saved).toJson();

    const QJsonObject root = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(root["format"].toString(), "zEPH Configuration node settings");
    EXPECT_EQ(root["version"].toInt(), 1);
    EXPECT_EQ(root["saved"].toString(), "2024-05-01T20:15:00Z");
    EXPECT_EQ(root["model"].toString(), "zEPH4 PRO");
    EXPECT_EQ(root["firmware"].toString(), "v3.7");
    EXPECT_EQ(root["mac"].toString(), "02:7C:4D:01:00:07");
    EXPECT_EQ(root["ipAddress"].toString(), "192.168.1.50");
    EXPECT_EQ(root["shortName"].toString(), "Stage L");
    EXPECT_EQ(root["longName"].toString(), "Stage left truss");
    const QJsonObject records = root["records"].toObject();
    // QJsonObject returns its keys sorted, so this list does not depend on the order of writing.
    // It also shows that records the node does not have are left out.
    EXPECT_EQ(records.keys(), (QStringList{"extended", "pollReply"}));
    EXPECT_EQ(records["pollReply"]["hex"].toString(), QString(bytesOf({node.nodeRecord().begin(),
                                                                       node.nodeRecord().end()})
                                                                  .toHex()));
    const QJsonObject extended = records["extended"].toObject();
    // Compared as bytes after decoding, so the case of the hex digits does not matter here; the
    // poll reply above is compared as text.
    EXPECT_EQ(QByteArray::fromHex(extended["hex"].toString().toLatin1()),
              bytesOf({node.settingsNewRecord().begin(), node.settingsNewRecord().end()}));
    // The fields are a readable copy of values that are also in the hex. They give the stored
    // numbers: universe 9 stays 9 here, although the panel shows 10.
    const QJsonObject fields = extended["fields"].toObject();
    EXPECT_EQ(fields["MAC address"].toString(), "02:7C:4D:01:00:07");
    EXPECT_EQ(fields["IP address"].toString(), "192.168.1.50");
    EXPECT_EQ(fields["port 2 universe"].toInt(), 9);
    EXPECT_EQ(fields["port 3 unicast IP"].toString(), "10.0.0.7");
    EXPECT_EQ(fields["record version"].toInt(), 0x0251);
    EXPECT_EQ(fields["daylight saving begin"].toArray(), (QJsonArray{3, 8, 0, 2, 2}));
    EXPECT_FALSE(fields.contains("byte 150"));  // the filler is in the hex only

    const auto reading = NodeSettingsFile::fromJson(json);
    // The reading holds either a file or an error. The fatal check has to come before the
    // dereference below, and it prints the error if the reading was refused.
    ASSERT_TRUE(reading.file) << reading.error.toStdString();
    const NodeSettingsFile& file = *reading.file;
    EXPECT_EQ(file.model, "zEPH4 PRO");
    EXPECT_EQ(file.shortName, "Stage L");
    EXPECT_EQ(file.saved, saved);
    ASSERT_TRUE(file.pollReply);
    EXPECT_EQ(bytesOf(*file.pollReply), bytesOf({node.nodeRecord().begin(), node.nodeRecord().end()}));
    // The poll reply is kept apart in its own member, so one settings record remains to be
    // counted.
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(bytesOf(file.records.at(SettingsRecordKind::SettingsNew)),
              bytesOf({node.settingsNewRecord().begin(), node.settingsNewRecord().end()}));
}

// Each case spoils one thing in a file that is otherwise good, so the message can be traced to
// that one change. Hex edits leave the fields as they were, which also fixes the order of checks:
// a bad digit, a wrong length or a wrong header is reported before a mismatch with the fields.
TEST(NodeSettingsFile, RefusesAFileThatIsNotValidAndSaysWhy) {
    // The good file has a null save time. The last case, which is accepted, shows that this alone
    // is no reason to refuse a file.
    const QJsonObject good =
        QJsonDocument::fromJson(NodeSettingsFile::of(currentDmxNode(), QDateTime()).toJson()).object();
    // Edits a record of the good file.
    const auto record = [](QJsonObject& root, const char* name,
                           const std::function<void(QJsonObject&)>& edit) {
        // toObject() returns a copy, so the edited record has to be put back into the records and
        // these back into the root; otherwise the edit would be lost.
        QJsonObject records = root["records"].toObject();
        QJsonObject r = records[name].toObject();
        edit(r);
        records[name] = r;
        root["records"] = records;
    };
    // An edit of the good file that changes a record's hex text.
    const auto hexEdit = [&](const char* name, std::function<QString(QString)> change) {
        // The returned function is called after hexEdit() has ended, so the name and the change
        // are copied into it. The record helper can be held by reference because it lives as long
        // as the test.
        return [&record, name, change](QJsonObject& root) {
            record(root, name, [&](QJsonObject& e) { e["hex"] = change(e["hex"].toString()); });
        };
    };
    // A case has either an edit of the good file or a complete text of its own, then the expected
    // message; an empty message means the file is accepted. The first one gives just the start, as
    // the parser's reason follows it. Two hex digits make a byte: the extended record has 352
    // digits, so cutting 2 leaves 175 bytes, adding one gives an odd 353, and byte 8 starts at
    // digit 16.
    const FileCase cases[] = {
        {"not JSON", {}, "{\"format\": ", "The file is not JSON: "},
        {"JSON, not an object", {}, "[1, 2]", "The file is not a node settings file of zEPH Configuration."},
        {"another format", [](QJsonObject& r) { r["format"] = "zEPH Configuration show"; }, {},
         "The file is not a node settings file of zEPH Configuration."},
        {"a newer version", [](QJsonObject& r) { r["version"] = 2; }, {},
         "The file is of format version 2; this program reads version 1."},
        {"no version", [](QJsonObject& r) { r.remove("version"); }, {},
         "The file is of format version (none); this program reads version 1."},
        {"model not a text", [](QJsonObject& r) { r["model"] = 4; }, {},
         "The file has no \"model\" text."},
        {"no records", [](QJsonObject& r) { r.remove("records"); }, {},
         "The file holds no settings record."},
        {"only the poll reply",
         [](QJsonObject& r) { r["records"] = QJsonObject{{"pollReply", r["records"].toObject()["pollReply"]}}; }, {},
         "The file holds no settings record."},
        {"an unknown record",
         [](QJsonObject& r) {
             // Moves the good record to an unknown name with its contents unchanged, so the name
             // is the sole reason for the refusal.
             QJsonObject records = r["records"].toObject();
             records["dmx"] = records.take("extended");
             r["records"] = records;
         },
         {}, "The file holds a record \"dmx\" that this program does not know."},
        {"no hex", [&](QJsonObject& r) { record(r, "extended", [](QJsonObject& e) { e.remove("hex"); }); },
         {}, "The extended settings record has no \"hex\" text."},
        {"bad hex digit", hexEdit("extended", [](QString h) { return "g" + h.mid(1); }), {},
         "The extended settings record is not hexadecimal text."},
        {"odd number of digits", hexEdit("extended", [](QString h) { return h + "0"; }), {},
         "The extended settings record is not hexadecimal text."},
        {"a byte short", hexEdit("extended", [](QString h) { return h.chopped(2); }), {},
         "The extended settings record is 175 bytes long; it must be 176."},
        {"a legacy record as the extended one",
         [&](QJsonObject& r) {
             // Puts a well-formed 90-byte record under the wrong name. The fields go too, since
             // they describe the record that was replaced.
             record(r, "extended", [](QJsonObject& e) {
                 e["hex"] = QString(LegacySettings().bytes().toHex());
                 e.remove("fields");
             });
         },
         {}, "The extended settings record is 90 bytes long; it must be 176."},
        // OpCode 0xF9F0 (legacy reply) at bytes 8-9, low byte first.
        {"another reply's OpCode", hexEdit("extended", [](QString h) { return h.replace(16, 4, "f0f9"); }),
         {},
         "The extended settings record does not begin with the packet ID and OpCode of its reply."},
        {"a poll reply a byte short", hexEdit("pollReply", [](QString h) { return h.chopped(2); }), {},
         "The poll reply record is 238 bytes long; it must be 239."},
        {"a field changed by hand",
         [&](QJsonObject& r) {
             // The hex still says 9 while the field now says 10. The message has to name the field
             // that differs, as someone who edited it would otherwise expect the 10 to be loaded.
             record(r, "extended", [](QJsonObject& e) {
                 QJsonObject fields = e["fields"].toObject();
                 fields["port 2 universe"] = 10;
                 e["fields"] = fields;
             });
         },
         {},
         "The extended settings record's fields do not match its hex (port 2 universe): the file "
         "was changed by hand.\rOnly the hex is loaded: make the changes in the panels and save "
         "the settings again."},
        {"no fields (they are for people)",
         [&](QJsonObject& r) { record(r, "extended", [](QJsonObject& e) { e.remove("fields"); }); }, {}, ""},
    };
    // The reader is passed as a function, so the shared helper can run the table without knowing
    // this file format.
    expectReadings(good, cases, NodeSettingsFile::fromJson);
}

// The four families of records: DMX nodes and pixel controllers, each below
// firmware 3.0 (legacy record) and from 3.0 on (extended record).
struct Family {
    // Names the file and the node in the failure trace.
    const char* name;
    ArtNetNode node;
};

// A settings reply of these settings, carrying the node's MAC address.
template <class Settings>
QByteArray replyOf(Settings settings, const PollReply& node) {
    // The settings arrive by value, so a temporary with default values can be passed and given the
    // node's MAC here. Any type with a mac member and a bytes() method fits.
    settings.mac = node.mac;
    return settings.bytes();
}

// The order is part of the contract: the refusal table in the next test is indexed by it, by file
// first and by node second.
std::vector<Family> families() {
    const auto legacy = [](const PollReply& r) { return replyOf(LegacySettings(), r); };
    const auto extended = [](const PollReply& r) { return replyOf(ExtendedSettings(), r); };
    const auto pixel = [](const PollReply& r) { return replyOf(PixelSettings::varied(), r); };
    // Versions 2.9 and 2.5 lie below 3.0, 3.7 and 3.8 above it, which puts each type of node on
    // both sides of the change of record.
    const PollReply dmxOld = zeph4(2, 9), dmxNew = zeph4Pro(3, 7);
    const PollReply pixelOld = voxir(2, 5), pixelNew = voxir(3, 8);
    // DMX nodes get one settings record. Pixel controllers get two: the legacy or extended one
    // according to their firmware, and the pixel record in both generations.
    return {{"DMX legacy", nodeOf(dmxOld, {legacy(dmxOld)})},
            {"DMX extended", nodeOf(dmxNew, {extended(dmxNew)})},
            {"pixel legacy", nodeOf(pixelOld, {legacy(pixelOld), pixel(pixelOld)})},
            {"pixel extended", nodeOf(pixelNew, {extended(pixelNew), pixel(pixelNew)})}};
}

// Tries each of the four files on each of the four nodes, sixteen pairs in all. The type is judged
// before the generation: a legacy DMX file against an extended pixel controller differs in both,
// yet the expected text speaks of the type alone. Only the pairs on the diagonal, where file and
// node are of the same family, are accepted.
TEST(NodeSettingsFile, FitsOnlyANodeOfTheSameTypeAndGenerationAndSaysWhyNot) {
    const QString sameGeneration = "\rSettings load only between nodes of the same firmware generation.";
    const QString sameType = "\rSettings load only onto a node of the same type.";
    // The caller supplies this description of the node, which goes into the refusal as it stands.
    const QString target = "Target (192.168.1.60)";
    // refusal[file][node], in the order of families().
    const QString refusal[4][4] = {
        {"",
         "The file holds legacy settings (firmware below 3.0: zEPH4 v2.9), and " + target +
             " runs firmware v3.7 with extended settings." + sameGeneration,
         "The file holds the settings of a DMX node (zEPH4 v2.9), and " + target +
             " is a pixel controller." + sameType,
         "The file holds the settings of a DMX node (zEPH4 v2.9), and " + target +
             " is a pixel controller." + sameType},
        {"The file holds extended settings (firmware 3.0 and later: zEPH4 PRO v3.7), and " + target +
             " runs firmware v2.9 with legacy settings." + sameGeneration,
         "",
         "The file holds the settings of a DMX node (zEPH4 PRO v3.7), and " + target +
             " is a pixel controller." + sameType,
         "The file holds the settings of a DMX node (zEPH4 PRO v3.7), and " + target +
             " is a pixel controller." + sameType},
        {"The file holds the settings of a pixel controller (VoXIR v2.5), and " + target +
             " is a DMX node." + sameType,
         "The file holds the settings of a pixel controller (VoXIR v2.5), and " + target +
             " is a DMX node." + sameType,
         "",
         "The file holds legacy settings (firmware below 3.0: VoXIR v2.5), and " + target +
             " runs firmware v3.8 with extended settings." + sameGeneration},
        {"The file holds the settings of a pixel controller (VoXIR v3.8), and " + target +
             " is a DMX node." + sameType,
         "The file holds the settings of a pixel controller (VoXIR v3.8), and " + target +
             " is a DMX node." + sameType,
         "The file holds extended settings (firmware 3.0 and later: VoXIR v3.8), and " + target +
             " runs firmware v2.5 with legacy settings." + sameGeneration,
         ""},
    };
    const std::vector<Family> all = families();
    for (std::size_t f = 0; f < all.size(); ++f) {
        const NodeSettingsFile file = NodeSettingsFile::of(all[f].node, QDateTime());
        for (std::size_t n = 0; n < all.size(); ++n) {
            SCOPED_TRACE(std::string(all[f].name) + " file, " + all[n].name + " node");
            // No refusal becomes an empty text, which is what the diagonal of the table holds.
            EXPECT_EQ(file.refusalFor(all[n].node, target).value_or("").toStdString(),
                      refusal[f][n].toStdString());
        }
    }

    // A pixel controller's file without its extended record.
    NodeSettingsFile partial = NodeSettingsFile::of(all[3].node, QDateTime());
    // The pixel record and the poll reply remain, so the file still counts as one of the right
    // type. What is refused is a load that would fill the pixel settings and leave the extended
    // ones as they were.
    partial.records.erase(SettingsRecordKind::SettingsNew);
    EXPECT_EQ(partial.refusalFor(all[3].node, target).value_or("").toStdString(),
              ("The file holds no extended settings record, which " + target + " works with.")
                  .toStdString());
}

// Follows every byte of the three record layouts through a load and checks whether it came from
// the file or stayed the node's. This guards the offsets: one that is wrong by a single byte would
// mix two nodes' settings without any other sign.
TEST(NodeSettingsFile, ALoadTakesEveryByteButTheNodesMacAndUnlessAskedItsIdentity) {
    struct Case {
        SettingsRecordKind kind;
        PollReply node;
        // Full length of the reply in bytes, header included; the loop below visits all of them.
        int size;
        std::uint16_t replyOpCode;
        int networkModeAt;  // -1: none
    };
    // MAC, address, mask and gateway lie at the same offsets in all three layouts, so they are not
    // listed. The network mode moves: byte 48 in the legacy record, right after the gateway, and
    // byte 50 in the extended one.
    const Case cases[] = {
        {SettingsRecordKind::Legacy, zeph4(2, 9), 90, 0xF9F0, 48},
        {SettingsRecordKind::SettingsNew, zeph4Pro(3, 7), 176, 0xF9F1, 50},
        {SettingsRecordKind::Voxir, voxir(3, 8), 286, 0xFBF0, -1},
    };
    // A reply whose every byte after the framing is `seed` xor its offset.
    const auto pattern = [](int size, std::uint16_t opCode, int seed) {
        QByteArray b(size, '\0');
        // The two seeds used below, 0xA5 and 0x5A, are complements, so own and saved differ at
        // every offset from 12 on. At byte 30, for example, they are 0xBB and 0x44. Past offset
        // 255 the cast keeps the low eight bits, which does not affect this.
        for (int i = 12; i < size; ++i) b[i] = static_cast<char>(seed ^ i);
        putHeader(b, opCode);
        b[11] = 14;
        return b;
    };
    for (const Case& c : cases) {
        for (const bool takeIdentity : {false, true}) {
            SCOPED_TRACE(c.size);
            SCOPED_TRACE(takeIdentity);
            const QByteArray own = pattern(c.size, c.replyOpCode, 0xA5);
            const QByteArray saved = pattern(c.size, c.replyOpCode, 0x5A);
            // Built anew in every pass, because restoreInto() changes the node it is given.
            ArtNetNode node = nodeOf(c.node, {own});
            NodeSettingsFile file;
            // Just the record is set, without poll reply or model: restoreInto() works on the
            // records alone, and whether a file fits is the separate question refusalFor()
            // answers.
            file.records[c.kind] = discovery::toDatagram(saved);

            // The result lists the kinds of record that were loaded, here the one the file holds.
            EXPECT_EQ(file.restoreInto(node, takeIdentity), std::vector<SettingsRecordKind>{c.kind});
            // Each branch is converted to protocol::Bytes to give the conditional expression one
            // common type. The view is taken after the load, so it shows the changed record.
            const protocol::Bytes held =
                c.kind == SettingsRecordKind::Legacy        ? protocol::Bytes(node.settingsRecord())
                : c.kind == SettingsRecordKind::SettingsNew ? protocol::Bytes(node.settingsNewRecord())
                                                            : protocol::Bytes(node.voxirSettingsRecord());
            for (int i = 0; i < c.size; ++i) {
                const bool mac = i >= 30 && i < 36;
                // For the pixel record networkModeAt is -1, which no offset equals, so its
                // identity ends with the gateway at byte 47.
                const bool identity = (i >= 36 && i < 48) || i == c.networkModeAt;  // address, mask, gateway, mode
                // In the extended record a load without identity keeps 19 bytes of the node: 30 to
                // 47 and byte 50. Bytes 48 and 49 between them come from the file. With the
                // identity taken, the six MAC bytes are all that stays.
                const QByteArray& from = mac || (identity && !takeIdentity) ? own : saved;
                // Fatal, so a wrong offset is reported once at its first byte and not for each
                // byte that follows.
                ASSERT_EQ(held[static_cast<std::size_t>(i)], std::uint8_t(from[i])) << "byte " << i;
            }
        }
    }
}

}  // namespace
}  // namespace zeph::testing
