// The rig file: what it keeps of each node and reads back, the text it
// writes (the same each time, nodes by address), what it reads tolerantly,
// and the files it refuses with the reason.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>

#include "RigNodes.h"
#include "commands/RigFile.h"

namespace zeph::testing {
namespace {

using commands::RigFile;
using commands::RigNode;
using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

// A legacy DMX node, a current one and a pixel controller, listed in another
// order than their addresses (10.77.0.9 before 10.77.0.10 by number, not text).
std::vector<ArtNetNode> rigNodes() {
    // The write test builds this same reply again with another node report, so model, firmware and
    // address must stay alike in both places.
    PollReply legacy = at(zeph4(2, 12), "10.77.0.10");
    legacy.nodeReport = "#0001 [0042] Power On Tests successful";
    const PollReply current = at(zeph4Pro(4, 2), "10.77.1.2");
    const PollReply pixel = at(voxir4Pro(4, 1), "10.77.0.9");
    LegacySettings l;
    l.mac = legacy.mac;
    // ports[2] is written as "port 3 universe": 7, the line the write test searches for.
    l.ports[2].universe = 7;
    ExtendedSettings e;
    e.mac = current.mac;
    // Bytes other than zero, so that the round trip shows whether they are kept.
    e.filler = QByteArray(26, '\x5C');
    ExtendedSettings pe;
    pe.mac = pixel.mac;
    PixelSettings p = PixelSettings::varied();
    p.mac = pixel.mac;
    // The tests rely on this order: index 0 is the current node (.1.2), 1 the legacy one (.0.10)
    // and 2 the pixel controller (.0.9), the reverse of the order in the file.
    return {nodeOf(current, {e.bytes()}), nodeOf(legacy, {l.bytes()}),
            nodeOf(pixel, {pe.bytes(), p.bytes()})};
}

RigFile rigOf(const std::vector<ArtNetNode>& nodes) {
    RigFile rig;
    // A fixed time in UTC; with the clock's time, two rigs of the same nodes would not give the
    // same text.
    rig.saved = QDateTime(QDate(2024, 5, 1), QTime(20, 15), Qt::UTC);
    rig.interfaceName = "eth0";
    rig.interfaceAddress = "10.77.0.1";
    rig.interfaceSubnetMask = "255.255.0.0";
    // Nodes are added in the order given. Sorting by address is left to toJson(), which is what
    // the tests check.
    for (const ArtNetNode& node : nodes) rig.nodes.push_back(RigFile::nodeOf(node));
    return rig;
}

TEST(RigFile, KeepsEveryNodesRecordsAndFixturesAndReadsThemBack) {
    const std::vector<ArtNetNode> nodes = rigNodes();
    RigFile rig = rigOf(nodes);
    // Given to the pixel controller alone, so that the test also sees nodes without fixtures come
    // back without them.
    const QJsonArray fixtures{QJsonObject{{"port", 1}, {"uid", "7A71:00000001"}, {"dmxStart", 1}}};
    rig.nodes[2].fixtures = fixtures;

    const auto reading = RigFile::fromJson(rig.toJson());
    // Stops here with the reader's reason when there is no file, because the next line reads
    // through the optional.
    ASSERT_TRUE(reading.file) << reading.error.toStdString();
    const RigFile& back = *reading.file;
    EXPECT_EQ(back.saved, rig.saved);
    EXPECT_EQ(back.interfaceName, "eth0");
    EXPECT_EQ(back.interfaceAddress, "10.77.0.1");
    EXPECT_EQ(back.interfaceSubnetMask, "255.255.0.0");
    // By address: the pixel controller (.0.9), the legacy node (.0.10), the current one (.1.2).
    ASSERT_EQ(back.nodes.size(), 3u);
    // Maps a place in the file to an index in the source list: the file's first node is nodes[2],
    // its last nodes[0].
    const int order[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        const RigNode& node = back.nodes[i];
        const ArtNetNode& source = nodes[order[i]];
        SCOPED_TRACE(source.GetIPAddress());
        EXPECT_EQ(node.settings.ipAddress.toStdString(), source.GetIPAddress());
        EXPECT_EQ(node.settings.mac.toStdString(), source.GetMACAddress());
        EXPECT_EQ(node.settings.shortName.toStdString(), source.GetShortName());
        EXPECT_EQ(node.settings.model.toStdString(), source.GetDeviceType());
        // Compared with the records as they stood before writing, so a byte lost on the way
        // through the JSON shows up here.
        EXPECT_EQ(node.settings.records, rig.nodes[order[i]].settings.records);
        // Fixtures are optional: the two nodes that had none must come back with no value, not
        // with an empty list.
        EXPECT_EQ(node.fixtures.has_value(), order[i] == 2);
    }
    EXPECT_EQ(back.nodes[0].fixtures, fixtures);
    // Each kind of node comes back with the record of its own kind: extended, pixel and legacy.
    EXPECT_EQ(back.nodes[2].settings.records.count(SettingsRecordKind::SettingsNew), 1u);
    EXPECT_EQ(back.nodes[0].settings.records.count(SettingsRecordKind::Voxir), 1u);
    EXPECT_EQ(back.nodes[1].settings.records.count(SettingsRecordKind::Legacy), 1u);
}

TEST(RigFile, WritesTheSameTextEachTimeWithTheNodesByAddress) {
    const std::vector<ArtNetNode> nodes = rigNodes();
    const QByteArray json = rigOf(nodes).toJson();
    // Another order of the same nodes, and the node report counting on (it is
    // left out of the poll reply): the same file.
    std::vector<ArtNetNode> later = {nodes[2], nodes[0], nodes[1]};
    // The same model, firmware and address as in rigNodes(), so the report's counter, 0042 against
    // 0107, is the one thing that differs.
    PollReply reported = at(zeph4(2, 12), "10.77.0.10");
    reported.nodeReport = "#0001 [0107] Power On Tests successful";
    // later[2] is the legacy node. The new poll reply goes into a node that already holds its
    // settings record, as a repeated poll would.
    later[2].inputArtPollReply(discovery::toDatagram(reported.bytes()));
    EXPECT_EQ(rigOf(later).toJson(), json);

    const QString text = QString::fromUtf8(json);
    // Sorted as text, .0.10 would come before .0.9, so these positions tell the two orders apart.
    // The quotes make each search match a complete value.
    const qsizetype first = text.indexOf("\"10.77.0.9\""), second = text.indexOf("\"10.77.0.10\""),
                    third = text.indexOf("\"10.77.1.2\"");
    // indexOf() gives -1 for a text not found; first >= 0 with the rising order rules that out for
    // all three.
    EXPECT_TRUE(first >= 0 && first < second && second < third)
        << first << " " << second << " " << third;
    // One field to a line, keys in order, so that a text tool shows the field that changed.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(\n +"port 3 universe": 7,\n)")));
    EXPECT_LT(text.indexOf("\"firmware\""), text.indexOf("\"ipAddress\""));
}

TEST(RigFile, ReadsFixturesAndTheInterfaceTolerantly) {
    // Starts from a good file, so that whatever the reader passes over is one of the edits below.
    QJsonObject root = QJsonDocument::fromJson(rigOf(rigNodes()).toJson()).object();
    QJsonArray nodes = root["nodes"].toArray();
    QJsonObject first = nodes[0].toObject();
    first["fixtures"] = "not known yet";  // not a list: passed over
    // A key the reader does not know, inside a node here and at the top level below; neither may
    // stop the reading.
    first["somethingNewer"] = 1;
    // Qt's JSON values are copies, so the edited node has to go back into the list, and the list
    // into the root, to take effect.
    nodes[0] = first;
    root["nodes"] = nodes;
    root.remove("interface");
    root["comment"] = "the spare's settings";

    const auto reading = RigFile::fromJson(QJsonDocument(root).toJson());
    ASSERT_TRUE(reading.file) << reading.error.toStdString();
    EXPECT_FALSE(reading.file->nodes[0].fixtures.has_value());
    // A file without an interface is read, with its address left empty.
    EXPECT_EQ(reading.file->interfaceAddress, "");
    EXPECT_EQ(reading.file->nodes.size(), 3u);
}

TEST(RigFile, RefusesABadFileWithTheReason) {
    // Taken from the written text, so the indexes below follow the file's order: 0 is .0.9, 1 is
    // .0.10 and 2 is .1.2.
    const QJsonObject good = QJsonDocument::fromJson(rigOf(rigNodes()).toJson()).object();
    // Edits one node of the root. Objects and arrays are taken out as copies, so each is put back
    // in turn; without that the edit would be lost.
    const auto node = [](QJsonObject& root, int i, const std::function<void(QJsonObject&)>& edit) {
        QJsonArray nodes = root["nodes"].toArray();
        QJsonObject n = nodes[i].toObject();
        edit(n);
        nodes[i] = n;
        root["nodes"] = nodes;
    };
    // Where the raw text is null, the edited good file is read. An error ending in a colon and a
    // space is matched as a beginning, which leaves the JSON parser's own wording open.
    const FileCase cases[] = {
        {"not JSON", {}, "{\"nodes\": [", "The file is not JSON: "},
        {"an array", {}, "[]", "The file is not a rig file of zEPH Configuration."},
        {"another format",
         [](QJsonObject& r) { r["format"] = "something else"; },
         {},
         "The file is not a rig file of zEPH Configuration."},
        {"a node settings file",
         [](QJsonObject& r) { r["format"] = "zEPH Configuration node settings"; },
         {},
         "The file holds one node's settings, not a rig: load it with File | Load Node Settings."},
        {"a later version",
         [](QJsonObject& r) { r["version"] = 2; },
         {},
         "The file is of format version 2; this program reads version 1."},
        {"no nodes",
         [](QJsonObject& r) { r.remove("nodes"); },
         {},
         "The file has no \"nodes\" list."},
        {"a node that is no object",
         [](QJsonObject& r) {
             // The 7 lands behind the three good nodes; the messages count from 1, so it is node
             // 4.
             QJsonArray nodes = r["nodes"].toArray();
             nodes.append(7);
             r["nodes"] = nodes;
         },
         {},
         "Node 4 of the file is not a JSON object."},
        {"a record of the wrong length",
         [&](QJsonObject& r) {
             // Index 1 is the legacy node, which the message calls node 2 and names by its
             // address.
             node(r, 1, [](QJsonObject& n) {
                 QJsonObject records = n["records"].toObject();
                 QJsonObject legacy = records["legacy"].toObject();
                 // Two hex digits make a byte, so 178 digits are 89 bytes, one short of the 90
                 // required.
                 legacy["hex"] = legacy["hex"].toString().left(178);
                 // With the fields gone, the hex alone states the record.
                 legacy.remove("fields");
                 records["legacy"] = legacy;
                 n["records"] = records;
             });
         },
         {},
         "Node 2 of the file (10.77.0.10): The legacy settings record is 89 bytes long; it must be "
         "90."},
        {"a node without its MAC",
         [&](QJsonObject& r) { node(r, 0, [](QJsonObject& n) { n.remove("mac"); }); },
         {},
         "Node 1 of the file (10.77.0.9): The file has no \"mac\" text."},
        {"a node twice",
         [&](QJsonObject& r) {
             QJsonArray nodes = r["nodes"].toArray();
             QJsonObject twin = nodes[0].toObject();
             // The twin gets an address of its own, so the MAC is what gives it away. Appended
             // last, it makes the pair nodes 1 and 4.
             twin["ipAddress"] = "10.77.0.99";
             nodes.append(twin);
             r["nodes"] = nodes;
         },
         {},
         "Nodes 1 and 4 of the file have the same MAC address 02:7C:4D:01:00:09: a node is in a "
         "rig "
         "once."},
    };
    // Each case starts from its own copy of the good file, so no edit carries over to the next.
    expectReadings(good, cases, RigFile::fromJson);
}

}  // namespace
}  // namespace zeph::testing
