// The rig seen from the computer side of scripts/privnet. Each suite expects
// the rig it is registered with (tests/nodesim/CMakeLists.txt).

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>

#include <map>
#include <set>

#include "RigFixture.h"

using namespace nodesim_test;

namespace {

const QString kBroadcast = QStringLiteral("255.255.255.255");
const QString kDirectedBroadcast = QStringLiteral("10.77.255.255");
// The default rig (tools/nodesim/rigs/default.json).
const QString kLegacyZeph = QStringLiteral("10.77.0.10");   // zEPH4 2.12: legacy record
const QString kZephPro = QStringLiteral("10.77.0.11");      // zEPH4 PRO 4.2: extended, recorder
const QString kKappa = QStringLiteral("10.77.0.12");        // kappaBUS2 PRO 4.1, one bound device
const QString kVoxirLegacy = QStringLiteral("10.77.0.13");  // VoXIR 2.5: legacy and pixel
const QString kVoxir = QStringLiteral("10.77.0.14");        // VoXIR 3.8: extended and pixel
const QString kVoxir4 = QStringLiteral("10.77.0.15");       // VoXIR4 PRO 4.1

using Device = std::pair<QString, int>;  // address, bind index

// The maker's replies are 239 bytes; other makers' (replyLength) 207 and more.
bool isPollReply(const Received& r) {
    // The length is checked first, so what follows reads inside the datagram. The explicit 8 makes
    // the comparison include the NUL that ends the Art-Net identifier. Settings records, trigger
    // replies and garbage fail one of the three tests.
    return r.data.size() >= 207 && r.data.startsWith(QByteArray("Art-Net\0", 8)) &&
           pkt::opCode(r.data) == pkt::kPollReply;
}

// Keeps the order of arrival and any duplicates, since tests compare the number of replies as well
// as who sent them.
std::vector<Received> pollRepliesIn(const std::vector<Received>& got) {
    std::vector<Received> out;
    for (const Received& r : got)
        if (isPollReply(r))
            out.push_back(r);
    return out;
}

// Helpers that combine the two ways of looking at the rig: the control connection, which tells
// what a node holds, and Art-Net datagrams, which show what it says on the network. Most tests
// change something on one side and check it on the other.
class RigTest : public RigFixture {
protected:
    // Asks the rig at the time of the call, so after a MAC swap it returns the new address. A test
    // that needs the old one must fetch it before the swap.
    QByteArray macOf(const QString& selector) {
        return pkt::mac(rig.node(selector)[QStringLiteral("mac")].toString());
    }

    // The record that the node at `ip` answers to a request of `op`.
    QByteArray readRecord(const QString& ip, quint16 op, int size) {
        // A reply's opcode is the request's plus 0x0100, and datagrams with another opcode are
        // passed over. The request carries the MAC the node has now, because nodes ignore requests
        // that name another.
        for (const Received& r : rig.exchange(pkt::request(op, size, macOf(ip)), ip))
            if (pkt::opCode(r.data) == op + 0x0100)
                return r.data;
        // No matching reply gives an empty array, so callers assert the size before they index
        // into the record.
        return {};
    }

    // Polls `to` and waits for `expected` replies (plus a moment for extras);
    // with none expected, for the whole `ms`.
    std::vector<Received> poll(const QString& to, size_t expected, int ms = 2000) {
        // Datagrams left over from an earlier step would otherwise count towards this poll.
        rig.drain();
        if (!rig.send(pkt::poll(), to))
            return {};
        // The predicate counts poll replies, so other datagrams do not end the wait early. Without
        // the test for expected > 0, a poll that expects silence would stop at once, as 0 >= 0
        // holds, and would prove nothing.
        auto got = rig.collect(ms, [&](const std::vector<Received>& g) {
            return expected > 0 && pollRepliesIn(g).size() >= expected;
        });
        // Collection stops as soon as enough replies are in. This further 100 ms lets a surplus
        // reply show up, so that a comparison of the exact count can fail on it.
        const auto late = rig.collect(100);
        got.insert(got.end(), late.begin(), late.end());
        return pollRepliesIn(got);
    }

    // A set hides duplicates, so a test that must rule them out also compares replies.size(). The
    // bind index is read without a length check: the replies must be long enough to hold it, and
    // in the Art-Net layout a 207-byte reply ends before it.
    std::set<Device> devices(const std::vector<Received>& replies) {
        std::set<Device> out;
        for (const Received& r : replies)
            out.insert({r.from, quint8(r.data[pkt::kReplyBindIndexAt])});
        return out;
    }
};

// For tests that run on the six-node default rig and want quick answers to polls. Suites for other
// rigs derive from RigTest directly and set the poll delay themselves where they need to.
class DefaultRig : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns from that function alone, so control
        // comes back here. Without this check the next line would talk to a rig that is absent or
        // not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The delay is a range in milliseconds. A reset puts the rig's own spread back, so tests
        // that reset in mid-course send this line again before they poll.
        ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));  // the tests need no spread
    }
};

// Builds the expected devices from the rig's own dump, then polls by both broadcasts and by
// unicast. A unicast to a node with a bound device must bring a reply for each bind index.
TEST_F(DefaultRig, PollIsAnsweredFromEveryAddress) {
    std::set<Device> all;
    std::map<QString, QString> macs;
    for (const QJsonValue& v : rig.control(QStringLiteral("dump"))[QStringLiteral("nodes")].toArray()) {
        const QJsonObject n = v.toObject();
        const QString ip = n[QStringLiteral("ip")].toString();
        all.insert({ip, n[QStringLiteral("bindIndex")].toInt()});
        // Bound devices are numbered from 2, after the node itself at 1. With extraBinds 1 the
        // loop adds index 2 alone, and with 0 it adds nothing, which also suits legacy nodes,
        // whose own index is 0.
        for (int b = 2; b <= n[QStringLiteral("extraBinds")].toInt() + 1; ++b)
            all.insert({ip, b});
        macs[ip] = n[QStringLiteral("mac")].toString();
    }
    ASSERT_EQ(all.size(), 7u) << "six nodes, one of them with a bound device";

    const struct {
        QString to;
        std::set<Device> want;
    } cases[] = {
        {kBroadcast, all},
        {kDirectedBroadcast, all},
        {kKappa, {{kKappa, 1}, {kKappa, 2}}},
        {kLegacyZeph, {{kLegacyZeph, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        const auto replies = poll(c.to, c.want.size());
        // Both comparisons are needed: the count catches duplicates, which the set would swallow,
        // and the set catches a wrong address or bind index.
        EXPECT_EQ(replies.size(), c.want.size());
        EXPECT_EQ(devices(replies), c.want);
        for (const Received& r : replies) {
            EXPECT_EQ(pkt::ipAt(r.data, pkt::kReplyIpAt), r.from) << "reply leaves from the node's own address";
            // A bound device answers with the MAC address of its node, so looking it up by sender
            // address serves for all bind indexes.
            EXPECT_EQ(r.data.mid(pkt::kReplyMacAt, 6), pkt::mac(macs[r.from]));
        }
    }
}

// The requests go out by broadcast, so each node hears them, and the MAC address inside picks the
// one that may answer. The last three cases name a real node but a generation it does not serve,
// and must bring silence.
TEST_F(DefaultRig, SettingsRequestIsAnsweredByItsNodeAlone) {
    const struct {
        QString ip;
        quint16 op;
        int size;
        bool answered;
    } cases[] = {
        {kLegacyZeph, pkt::kLegacy, 90, true},
        {kZephPro, pkt::kExtended, 176, true},
        {kVoxirLegacy, pkt::kLegacy, 90, true},
        {kVoxirLegacy, pkt::kPixel, 286, true},
        {kVoxir4, pkt::kExtended, 176, true},
        {kVoxir4, pkt::kPixel, 286, true},
        // Generations the node's model and firmware do not use.
        {kZephPro, pkt::kLegacy, 90, false},
        {kLegacyZeph, pkt::kExtended, 176, false},
        {kKappa, pkt::kPixel, 286, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.ip).arg(c.op, 0, 16).toStdString());
        const QByteArray mac = macOf(c.ip);
        // With 0 expected replies the exchange has to come back empty, so the size check below
        // also covers the refused generations.
        const auto got = rig.exchange(pkt::request(c.op, c.size, mac), kBroadcast, c.answered ? 1 : 0);
        ASSERT_EQ(got.size(), c.answered ? 1u : 0u);
        if (c.answered) {
            const QByteArray& r = got[0].data;
            EXPECT_EQ(got[0].from, c.ip);
            EXPECT_EQ(r.size(), c.size);
            EXPECT_EQ(pkt::opCode(r), c.op + 0x0100);
            EXPECT_EQ(r.mid(pkt::kMacAt, 6), mac);
            EXPECT_EQ(pkt::ipAt(r, pkt::kIpAt), c.ip);
            EXPECT_EQ(r.mid(pkt::kCommandAt, 18), QByteArray(18, '\0')) << "command 0, no guard in replies";
        }
        // The generation is right for the node in the cases marked as answered, so the silence
        // there is due to the MAC address alone: zeros do not stand for everybody.
        EXPECT_TRUE(rig.exchange(pkt::request(c.op, c.size, QByteArray(6, '\0')), kBroadcast, 0).empty())
            << "a request without the node's MAC address";
    }
}

// Each write would be accepted but for one fault, so a node that skipped either check would show
// it in its records or its address.
TEST_F(DefaultRig, WritesWithWrongGuardOrAnotherNodesMacAreIgnored) {
    // Command 0x84 writes settings in all three generations. Moving a node takes 0x81 in the
    // legacy and pixel generations, while extended 0x85 serves for both settings and network
    // fields, as the next two tests show.
    const struct {
        QString ip;
        quint16 op;
        int size;
        quint8 command;
    } cases[] = {
        {kLegacyZeph, pkt::kLegacy, 90, 0x84},  {kZephPro, pkt::kExtended, 176, 0x84},
        {kVoxir4, pkt::kPixel, 286, 0x84},      {kZephPro, pkt::kExtended, 176, 0x85},
        {kLegacyZeph, pkt::kLegacy, 90, 0x81},  {kVoxir4, pkt::kPixel, 286, 0x81},
    };
    enum Fault { kWrongGuard, kOtherMac };
    for (const auto& c : cases) {
        for (Fault fault : {kWrongGuard, kOtherMac}) {
            SCOPED_TRACE(QStringLiteral("%1 command %2 fault %3").arg(c.ip).arg(c.command, 0, 16).arg(fault).toStdString());
            const QByteArray record = readRecord(c.ip, c.op, c.size);
            ASSERT_EQ(record.size(), c.size);
            QByteArray w = pkt::fromReply(record, c.command, pkt::guard());
            // XOR with a nonzero value is sure to change the byte, whatever the node holds, so an
            // accepted write could not go unnoticed by matching the old value.
            w[49] = char(quint8(w[49]) ^ 0x5A);               // a body byte of every generation
            w.replace(pkt::kIpAt, 4, pkt::ip("10.77.0.99"));  // would move the node
            // One bit in the last of the 16 guard bytes is flipped. A node that compared just the
            // start of the guard would accept this write.
            if (fault == kWrongGuard)
                w[pkt::kGuardAt + 15] = char(quint8(w[pkt::kGuardAt + 15]) ^ 0x01);
            else
                w.replace(pkt::kMacAt, 6, macOf(kKappa));
            // The state is taken before and after through the control connection, so the
            // comparison does not rest on the node's own Art-Net replies. The 150 ms between give
            // the node time to act on the write, if it wrongly would.
            const QJsonObject before = rig.node(c.ip);
            ASSERT_TRUE(rig.send(w, c.ip));
            rig.collect(150);
            const QJsonObject after = rig.node(c.ip);
            EXPECT_EQ(after[QStringLiteral("records")], before[QStringLiteral("records")]);
            EXPECT_EQ(after[QStringLiteral("ip")].toString(), c.ip);
            // A wrong guard must be logged as such. For the other node's MAC address the test asks
            // just that nothing changed, and makes no claim about the event log.
            if (fault == kWrongGuard) {
                const QJsonArray events = after[QStringLiteral("events")].toArray();
                EXPECT_EQ(events.last()[QStringLiteral("result")].toString(), QStringLiteral("ignored: guard"));
            }
        }
    }
    // A boot-loader command with a wrong guard leaves the node answering.
    QByteArray boot = pkt::header(pkt::kLegacy, 90);
    // This command needs no MAC address, so the guard is what keeps the node out of the boot
    // loader. That the node still answers a poll shows the command was refused.
    boot[pkt::kCommandAt] = char(0xC0);
    boot.replace(pkt::kGuardAt, 16, QByteArray(16, '\x11'));
    ASSERT_TRUE(rig.send(boot, kLegacyZeph));
    EXPECT_EQ(poll(kLegacyZeph, 1).size(), 1u);
}

// Reads a record, changes one field in it, writes it back and checks the result twice: byte for
// byte over Art-Net, and as a named field in the rig's dump.
TEST_F(DefaultRig, WriteIsAppliedAndReadBack) {
    const struct {
        QString ip;
        quint16 op;
        int size;
        quint8 command;
        int at;
        // Two-byte values are big-endian: 01 2C is 300 and 00 64 is 100. The length is given
        // because a leading \x00 would otherwise end the literal and leave an empty array.
        QByteArray bytes;
        const char* field;
        // For arrays the offset already includes the element. Element 1 of updateRate lies at 66,
        // two bytes after element 0 at 64.
        int element;  // -1: a single value
        int value;
    } cases[] = {
        {kLegacyZeph, pkt::kLegacy, 90, 0x84, 66, QByteArray("\x00\x2C", 2), "updateRate", 1, 44},
        {kVoxirLegacy, pkt::kLegacy, 90, 0x84, 49, QByteArray("\x05", 1), "artNetBroadcastThreshold", -1, 5},
        {kZephPro, pkt::kExtended, 176, 0x84, 121, QByteArray("\x01\x2C", 2), "masterLevelChannel", -1, 300},
        {kVoxir, pkt::kExtended, 176, 0x85, 84, QByteArray("\x00\x07", 2), "dmxUniverse", 0, 7},
        {kVoxir4, pkt::kPixel, 286, 0x84, 110, QByteArray("\x00\x64", 2), "lengthPixels", 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.ip, QLatin1String(c.field)).toStdString());
        const QByteArray record = readRecord(c.ip, c.op, c.size);
        ASSERT_EQ(record.size(), c.size);
        QByteArray w = pkt::fromReply(record, c.command, pkt::guard());
        w.replace(c.at, int(c.bytes.size()), c.bytes);
        ASSERT_TRUE(rig.send(w, c.ip));
        rig.collect(100);
        // The expected record is the one read at the start with the same bytes replaced, so a
        // write that disturbed any other byte fails too. Hex strings make the difference readable
        // in the failure message.
        QByteArray expected = record;
        expected.replace(c.at, int(c.bytes.size()), c.bytes);
        EXPECT_EQ(readRecord(c.ip, c.op, c.size).toHex(), expected.toHex());

        const QString generation = c.op == pkt::kLegacy ? QStringLiteral("legacy")
                                   : c.op == pkt::kExtended ? QStringLiteral("extended")
                                                            : QStringLiteral("pixel");
        const QJsonValue field =
            rig.node(c.ip)[QStringLiteral("records")][generation][QStringLiteral("fields")][QLatin1String(c.field)];
        EXPECT_EQ(c.element < 0 ? field.toInt() : field.toArray().at(c.element).toInt(), c.value);
    }
}

// Moves four nodes one after the other without a reset between, so each case starts with the
// earlier ones already at their new addresses. The second sends a legacy update to an extended
// node: it refuses legacy settings requests but must obey this one.
TEST_F(DefaultRig, NetworkUpdateMovesTheNode) {
    const struct {
        QString ip;
        quint16 op;
        int size;
        quint8 command;
        const char* newIp;
        const char* mask;
        bool fromRecord;  // else built from scratch, as recovery does for any model
    } cases[] = {
        {kLegacyZeph, pkt::kLegacy, 90, 0x81, "10.77.0.110", "255.255.0.0", true},
        {kZephPro, pkt::kLegacy, 90, 0x81, "10.77.0.112", "255.255.0.0", false},
        {kVoxir, pkt::kExtended, 176, 0x85, "192.168.0.50", "255.255.255.0", true},
        {kVoxir4, pkt::kPixel, 286, 0x81, "10.77.0.113", "255.255.0.0", true},
    };
    for (const auto& c : cases) {
        const QString newIp = QString::fromLatin1(c.newIp);
        SCOPED_TRACE((c.ip + QStringLiteral(" to ") + newIp).toStdString());
        const QByteArray mac = macOf(c.ip);
        // The update is made from a reply, so the header built from scratch gets the reply's
        // opcode, which is the request's plus 0x0100. That template holds no settings of the node;
        // its identity and network fields are filled in below.
        QByteArray u = c.fromRecord ? pkt::fromReply(readRecord(c.ip, c.op, c.size), c.command, pkt::guard())
                                    : pkt::fromReply(pkt::header(quint16(c.op + 0x0100), c.size), c.command, pkt::guard());
        ASSERT_EQ(u.size(), c.size);
        // Needed for the update built from scratch, which carries no MAC address yet. Without the
        // node's own, it would be ignored.
        u.replace(pkt::kMacAt, 6, mac);
        u.replace(pkt::kIpAt, 4, pkt::ip(c.newIp));
        u.replace(pkt::kMaskAt, 4, pkt::ip(c.mask));
        u.replace(pkt::kGatewayAt, 4, pkt::ip("10.77.0.254"));
        ASSERT_TRUE(rig.send(u, c.ip));
        rig.collect(100);

        // The old address no longer selects the node, so it is looked up by its MAC address,
        // written in upper case with colons.
        EXPECT_EQ(rig.node(QString::fromLatin1(mac.toHex(':').toUpper()))[QStringLiteral("ip")].toString(), newIp);
        // Out of the subnet the computer cannot unicast: ask everybody.
        const bool inSubnet = newIp.startsWith(QLatin1String("10.77."));
        std::vector<Received> mine;
        // Moving a node does not change how many devices answer, so a broadcast still expects 7.
        // The MAC filter then leaves the moved node, which has no bound device and so must appear
        // exactly once.
        for (const Received& r : poll(inSubnet ? newIp : kBroadcast, inSubnet ? 1 : 7))
            if (r.data.mid(pkt::kReplyMacAt, 6) == mac)
                mine.push_back(r);
        ASSERT_EQ(mine.size(), 1u);
        EXPECT_EQ(mine[0].from, newIp);
        EXPECT_EQ(pkt::ipAt(mine[0].data, pkt::kReplyIpAt), newIp);
        // With no reply expected, the poll listens for the full 300 ms instead of returning at
        // once.
        EXPECT_TRUE(poll(c.ip, 0, 300).empty()) << "nothing answers at the old address";
    }
    ASSERT_TRUE(control(QStringLiteral("reset")));
    ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));
    EXPECT_EQ(poll(kLegacyZeph, 1).size(), 1u) << "a reset brings the node back";
}

TEST_F(DefaultRig, BootLoaderCommandSilencesTheNodeUntilReset) {
    auto boot = [](quint16 op, int size) {
        // The reply opcode is handed in because the template must look like a reply. The command
        // and the guard are all that is added to the header.
        QByteArray b = pkt::fromReply(pkt::header(quint16(op + 0x0100), size), 0xC0, pkt::guard());
        return b;  // carries no MAC address
    };
    ASSERT_TRUE(rig.send(boot(pkt::kLegacy, 90), kLegacyZeph));
    ASSERT_TRUE(rig.send(boot(pkt::kPixel, 286), kVoxir4));
    ASSERT_TRUE(rig.send(boot(pkt::kPixel, 286), kZephPro));  // pixel command to a DMX node: ignored
    rig.collect(100);
    // Seven devices less the two now in the boot loader leave five. The PRO node is still among
    // them, which shows that it ignored the pixel command.
    EXPECT_EQ(devices(poll(kBroadcast, 5)),
              (std::set<Device>{{kZephPro, 1}, {kKappa, 1}, {kKappa, 2}, {kVoxirLegacy, 0}, {kVoxir, 1}}));
    // A node in this state is silent on Art-Net, yet the control connection still reports on it
    // and can reset it.
    EXPECT_TRUE(rig.node(kLegacyZeph)[QStringLiteral("firmwareMode")].toBool());
    ASSERT_TRUE(control(QStringLiteral("reset ") + kLegacyZeph));
    ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));
    EXPECT_EQ(poll(kLegacyZeph, 1).size(), 1u);
}

// Plays one conversation with the recorder. The steps depend on each other: names, scripts and
// deletions stay in force for those that follow, so they cannot be reordered or run singly.
TEST_F(DefaultRig, RecorderDialogue) {
    struct Step {
        quint8 key;
        quint8 subKey;
        QByteArray text;
        // Kept apart from the request's key because the two can differ: deleting the master script
        // is sent with key 6 and confirmed with key 5.
        int replyKey;  // -1: no reply
        QByteArray reply;
    };
    // The zEPH4 PRO holds show 1 "Walk-in look" (follow-on 2, 2457600 bytes),
    // show 2 and a master script.
    const Step steps[] = {
        {6, 1, "", 6, "show002"},
        {7, 1, "", 7, "Walk-in look"},
        {5, 1, "SIZE", 5, "SIZE2457600"},
        {6, 0, "", 6, "show 1\nwait 30\nshow 2"},
        {7, 12, "Finale", 7, "Finale"},
        {6, 12, "show042", 6, "show042"},
        {6, 12, "", 6, "show042"},
        {7, 12, "", 7, "Finale"},
        {6, 12, "DELETE", 6, ""},
        {6, 12, "show999", 6, "ERROR"},
        {5, 1, "DELETE", 5, "DELETE OK"},
        {5, 1, "SIZE", 5, "SIZE0"},
        {7, 1, "", 7, ""},
        {6, 0, "DELETE", 5, "DELETE OK"},
        {6, 0, "", 6, ""},
        {6, 0, "play 2", 6, "play 2"},
        {5, 0, "SIZE", 5, "ERROR"},
        {4, 'V', "", 4, "SHOWS 2GB"},
        {4, 'N', "", 4, "OK"},
        {4, 'S', "", 4, QByteArray::number(1893728256LL + 2457600)},  // show 1's space is free again
        {3, 9, "", -1, ""},
        {2, 'R', "", -1, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("key %1 sub %2 \"%3\"").arg(s.key).arg(s.subKey).arg(QString::fromUtf8(s.text)).toStdString());
        const auto got = rig.exchange(pkt::trigger(s.key, s.subKey, s.text), kZephPro, s.replyKey < 0 ? 0 : 1);
        ASSERT_EQ(got.size(), s.replyKey < 0 ? 0u : 1u);
        if (s.replyKey < 0)
            continue;
        const QByteArray& r = got[0].data;
        EXPECT_EQ(got[0].from, kZephPro);
        // The 530 bytes are 18 of header and 512 of text, whatever the length of the answer.
        ASSERT_EQ(r.size(), 530);
        EXPECT_EQ(pkt::opCode(r), pkt::kTrigger);
        // Bytes 14 and 15 are the OEM code, followed by the key and the sub-key. The sub-key comes
        // back as it was sent.
        EXPECT_EQ(r.mid(14, 4), QByteArray("\x7A\x71", 2) + char(s.replyKey) + char(s.subKey));
        // The text ends at the first NUL and the rest of the field is padding. An empty answer
        // gives an empty array here, which matches the steps that expect "".
        EXPECT_EQ(r.mid(18).split('\0').first(), s.reply);
    }
    // Recording show 9 for a moment takes space.
    rig.collect(200);
    // The last two steps of the table selected show 9 and began recording. It is stopped before
    // the size is asked for, so that the size and the free space below refer to the same finished
    // recording.
    EXPECT_TRUE(rig.exchange(pkt::trigger(2, 'S', ""), kZephPro, 0).empty());
    const auto size = rig.exchange(pkt::trigger(5, 9, "SIZE"), kZephPro);
    ASSERT_EQ(size.size(), 1u);
    // The answer has the form SIZE2457600, so the first four characters are dropped before the
    // number is read.
    const qint64 recorded = size[0].data.mid(18).split('\0').first().mid(4).toLongLong();
    EXPECT_GT(recorded, 0);
    const auto free = rig.exchange(pkt::trigger(4, 'S', ""), kZephPro);
    ASSERT_EQ(free.size(), 1u);
    // The recording must cost exactly its own size. Deleting show 1 had raised the free space from
    // 1893728256 to 1896185856 bytes, and what was recorded is taken from that.
    EXPECT_EQ(free[0].data.mid(18).split('\0').first().toLongLong(), 1893728256LL + 2457600 - recorded);
    const auto clock = rig.exchange(pkt::trigger(4, 'C', ""), kZephPro);
    ASSERT_EQ(clock.size(), 1u);
    // The time itself varies from run to run, so just the shape of the answer is checked, anchored
    // at both ends.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(clock[0].data.mid(18).split('\0').first()))
                    .hasMatch());

    const QJsonObject recorder = rig.node(kZephPro)[QStringLiteral("recorder")].toObject();
    EXPECT_EQ(recorder[QStringLiteral("masterScript")].toString(), QStringLiteral("play 2"));
    // The number chosen by key 3 stays selected after the recording has stopped.
    EXPECT_EQ(recorder[QStringLiteral("selected")].toInt(), 9);

    // Nodes without the recorder, and other OEM codes, stay silent.
    EXPECT_TRUE(rig.exchange(pkt::trigger(7, 1, ""), kLegacyZeph, 0).empty());
    EXPECT_TRUE(rig.exchange(pkt::trigger(7, 1, "", 0xFFFF), kZephPro, 0).empty());
}

TEST_F(DefaultRig, SnapshotsAreRecordedPerPortAndNamesChange) {
    QByteArray snapshot = pkt::header(pkt::kSnapshot, 14);
    snapshot[12] = 1;
    // One bit for each port, the lowest for port 1: 0x05 is binary 0101 and gives the counts 1, 0,
    // 1, 0. For the two-port node the upper bits of 0x0F have no port and must not add entries to
    // its counts.
    snapshot[13] = 0x05;  // ports 1 and 3
    ASSERT_TRUE(rig.send(snapshot, kZephPro));
    snapshot[13] = 0x0F;  // every port of a two-port node
    ASSERT_TRUE(rig.send(snapshot, kKappa));
    rig.collect(100);
    EXPECT_EQ(rig.node(kZephPro)[QStringLiteral("snapshots")][QStringLiteral("counts")].toArray(),
              (QJsonArray{1, 0, 1, 0}));
    EXPECT_EQ(rig.node(kKappa)[QStringLiteral("snapshots")][QStringLiteral("counts")].toArray(), (QJsonArray{1, 1}));

    // An empty name leaves its field as zeros, which the node takes as no change. That is how the
    // two calls below rename one field each and find the other as it was.
    auto address = [](const QByteArray& shortName, const QByteArray& longName) {
        QByteArray a = pkt::header(pkt::kAddress, 107);
        a[12] = 0x7F;  // net switch: no change
        // Each replace puts in as many bytes as it takes out, so the packet keeps its 107 bytes. A
        // short name longer than 18 bytes would run into the long name at 32.
        a.replace(14, int(shortName.size()), shortName);
        a.replace(32, int(longName.size()), longName);
        a.replace(96, 9, QByteArray(9, '\x7F'));  // SwIn, SwOut, SubSwitch: no change
        return a;
    };
    auto names = [](const Received& r) {
        return std::pair{r.data.mid(pkt::kReplyShortNameAt, 18).split('\0').first(),
                         r.data.mid(pkt::kReplyLongNameAt, 64).split('\0').first()};
    };
    auto got = rig.exchange(address("Renamed", ""), kVoxir);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(isPollReply(got[0]));
    EXPECT_EQ(names(got[0]), (std::pair<QByteArray, QByteArray>{"Renamed", "VoXIR under the bar counter"}));
    got = rig.exchange(address("", "A new long name"), kVoxir);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(names(got[0]), (std::pair<QByteArray, QByteArray>{"Renamed", "A new long name"}));

    // The poll asked for change reports: a new node report arrives unasked.
    ASSERT_EQ(poll(kVoxir, 1).size(), 1u);
    // Set through the control connection after the poll. The datagram awaited next is therefore
    // not an answer to a request but the node reporting a change by itself.
    ASSERT_TRUE(control(QStringLiteral("set %1 nodeReport #0001 [0001] Output 3 short").arg(kVoxir)));
    const auto report = pollRepliesIn(rig.collect(1000, [](const auto& g) { return !g.empty(); }));
    ASSERT_EQ(report.size(), 1u);
    // The node report is the 64-byte field at 108, right after the long name.
    EXPECT_EQ(report[0].data.mid(108, 64).split('\0').first(), QByteArray("#0001 [0001] Output 3 short"));
}

// Changes made through the control connection must be visible in the node's Art-Net replies, as if
// the device had been altered or replaced by someone else. Refused commands must answer with ok
// false.
TEST_F(DefaultRig, ControlSocketChangesFieldsAndSwapsADevicesMac) {
    // Someone else's change: the merge byte of port 2, the network fields untouched.
    ASSERT_TRUE(
        control(QStringLiteral("set %1 fields extended {\"mergeMode\": [0, 1]}").arg(kZephPro)));
    const QByteArray record = readRecord(kZephPro, pkt::kExtended, 176);
    ASSERT_EQ(record.size(), 176);
    EXPECT_EQ(quint8(record[56 + 1]), 1);  // mergeMode, port 2
    EXPECT_EQ(pkt::ipAt(record, pkt::kIpAt), kZephPro);
    EXPECT_FALSE(control(QStringLiteral("set %1 fields pixel {\"outputRate\": 30}").arg(kZephPro)))
        << "a generation the node does not keep";
    EXPECT_FALSE(
        control(QStringLiteral("set %1 fields extended {\"noSuchField\": 1}").arg(kZephPro)));

    // A spare in its place: polls and records carry the new MAC, the old one is answered no more.
    const QByteArray old = macOf(kZephPro);
    ASSERT_TRUE(control(QStringLiteral("set %1 mac 02:7C:4D:01:77:02").arg(kZephPro)));
    const QByteArray spare = pkt::mac(QStringLiteral("02:7C:4D:01:77:02"));
    const auto replies = poll(kZephPro, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].data.mid(pkt::kReplyMacAt, 6), spare);
    // This works because readRecord asks for the MAC address anew and so names the spare. The next
    // line uses the one saved before the swap and must get silence.
    EXPECT_EQ(readRecord(kZephPro, pkt::kExtended, 176).mid(pkt::kMacAt, 6), spare);
    EXPECT_TRUE(rig.exchange(pkt::request(pkt::kExtended, 176, old), kZephPro, 0).empty());
    EXPECT_FALSE(control(QStringLiteral("set %1 mac nonsense").arg(kZephPro)));
}

// Each datagram breaks one rule of form or is plain junk. None may bring a reply or alter a
// record, and the rig must still be running afterwards.
TEST_F(DefaultRig, MalformedDatagramsAreIgnored) {
    const QByteArray mac = macOf(kZephPro);
    QByteArray badId = pkt::poll();
    // Spoils the case of one letter in the identifier, so the comparison has to be exact.
    badId[6] = 'T';
    QByteArray oldVersion = pkt::poll();
    // The low byte of the protocol version: Art-Net uses 14, so 13 is just below what a node
    // accepts.
    oldVersion[11] = 13;
    const QByteArray record = readRecord(kZephPro, pkt::kExtended, 176);
    ASSERT_EQ(record.size(), 176);
    // Several entries miss the right length narrowly: 175 and 177 bytes around the 176 of an
    // extended request, 529 for a trigger of 530, 13 for a snapshot of 14. The truncated write
    // carries a correct guard, so its length is the sole reason to refuse it.
    const QByteArray junk[] = {
        QByteArray(),
        QByteArray("Art"),
        pkt::header(pkt::kPoll, 12),
        badId,
        oldVersion,
        pkt::request(pkt::kExtended, 175, mac),
        pkt::request(pkt::kExtended, 177, mac),
        pkt::fromReply(record, 0x84, pkt::guard()).left(175),
        pkt::trigger(6, 1, "").left(529),
        pkt::header(pkt::kAddress, 50),
        pkt::header(pkt::kSnapshot, 13),
        pkt::header(0x1234, 64),
        QByteArray(1400, '\xFF'),
    };
    const QJsonValue before = rig.node(kZephPro)[QStringLiteral("records")];
    for (const QByteArray& d : junk) {
        ASSERT_TRUE(rig.send(d, kBroadcast));
        ASSERT_TRUE(rig.send(d, kZephPro));
    }
    // The 300 ms are well beyond the poll delay of at most 50 ms, so a wrongly sent poll reply
    // would arrive within them.
    EXPECT_TRUE(rig.collect(300).empty());
    EXPECT_EQ(rig.node(kZephPro)[QStringLiteral("records")], before);
    EXPECT_EQ(poll(kBroadcast, 7).size(), 7u) << "the rig still answers";
}

TEST_F(DefaultRig, FaultsShapeTheReplies) {
    const struct {
        const char* setting;
        // The count includes the original: duplicates 2 means two extra copies, so three replies.
        // With loss 1 every reply is dropped.
        size_t valid;    // poll replies
        size_t invalid;  // other datagrams
        // Set below the configured 300 ms, so that small differences in timing do not fail the
        // test. Zero means that the time is not checked.
        int minDelayMs;
    } cases[] = {
        {"duplicates 2", 3, 0, 0},
        {"loss 1", 0, 0, 0},
        {"garbage on", 1, 1, 0},
        {"pollDelay 300 300", 1, 0, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Clears the fault of the case before, which would otherwise add to this one. It also
        // restores the poll delay, hence the next line.
        ASSERT_TRUE(control(QStringLiteral("reset ") + kZephPro));
        ASSERT_TRUE(control(QStringLiteral("set %1 pollDelay 0 0").arg(kZephPro)));
        ASSERT_TRUE(control(QStringLiteral("set %1 %2").arg(kZephPro, QLatin1String(c.setting))));
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(rig.send(pkt::poll(), kZephPro));
        // Returns at the first datagram, so the time read right after it is the delay of the
        // reply. Reading the clock after the second collection would add its 300 ms.
        const auto first = rig.collect(1000, [](const auto& g) { return !g.empty(); });
        const qint64 elapsed = clock.elapsed();
        auto got = first;
        const auto rest = rig.collect(300);
        got.insert(got.end(), rest.begin(), rest.end());
        const size_t valid = pollRepliesIn(got).size();
        EXPECT_EQ(valid, c.valid);
        // What is not a poll reply counts as garbage. The datagrams are collected here directly
        // because poll() would have filtered these out.
        EXPECT_EQ(got.size() - valid, c.invalid);
        if (c.minDelayMs) {
            EXPECT_GE(elapsed, c.minDelayMs);
        }
    }
}

// Indexes count from 0 in the order of the rig and ranges include both ends. Expected sets are
// derived from the devices seen at the start, and each case begins from a reset.
TEST_F(DefaultRig, IndexRangesAndBoundDevicesChangeAtRunTime) {
    const std::set<Device> all = devices(poll(kBroadcast, 7));
    ASSERT_EQ(all.size(), 7u);
    const auto onlyFrom = [&](const QString& ip) {
        std::set<Device> out;
        for (const Device& d : all)
            if (d.first == ip)
                out.insert(d);
        return out;
    };
    std::set<Device> moreBinds = all;
    // Nodes 1 and 2 are the zEPH4 PRO and the kappaBUS2. With two extra devices each they answer
    // for 1 to 3; index 2 of the second was there already, so three devices are new and ten
    // answer.
    moreBinds.insert({{kZephPro, 2}, {kZephPro, 3}, {kKappa, 3}});
    std::set<Device> noBinds = all;
    noBinds.erase({kKappa, 2});
    const struct {
        const char* command;
        std::set<Device> want;
    } cases[] = {
        {"set 1-2 extraBinds 2", moreBinds},
        {"set 2 extraBinds 0", noBinds},
        {"set 0-4 loss 1", onlyFrom(kVoxir4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(control(QStringLiteral("reset")));
        ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));
        ASSERT_TRUE(control(QLatin1String(c.command)));
        const auto replies = poll(kBroadcast, c.want.size());
        EXPECT_EQ(replies.size(), c.want.size());
        EXPECT_EQ(devices(replies), c.want);
    }
    // A reversed range, a range past the last index, which is 5, and more bound devices than the
    // rig accepts. Each must be refused as a whole.
    for (const char* refused : {"set 4-2 loss 1", "set 0-6 loss 1", "set 0 extraBinds 17"})
        EXPECT_FALSE(control(QLatin1String(refused))) << refused;

    ASSERT_TRUE(control(QStringLiteral("reset")));
    ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));
    EXPECT_EQ(devices(poll(kBroadcast, 7)), all) << "a reset restores the rig file's bound devices";
}

// The control connection can send any bytes from an address of the rig to the computer, without
// the node there being involved. This checks the sender, the content and the refusal of bad
// commands.
TEST_F(DefaultRig, SendForgesADatagramFromAnAddressOfTheRig) {
    const QString computer = qEnvironmentVariable("PRIVNET_ADDRESS");
    // Has the opcode and size of an extended reply and the MAC address of another node than the
    // one it is sent from, so it must be the bytes given that travel and not a record made by the
    // rig.
    QByteArray forged = pkt::request(pkt::kExtended + 0x0100, 176, macOf(kZephPro));
    forged[175] = char(0xA5);  // every byte arrives as given
    rig.drain();
    ASSERT_TRUE(control(QStringLiteral("send %1 %2 %3").arg(kKappa, computer, QString::fromLatin1(forged.toHex()))));
    const auto got = rig.collect(1000, [](const auto& g) { return !g.empty(); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, kKappa);
    EXPECT_EQ(got[0].data.toHex(), forged.toHex());
    // The reset before the test left the log empty, so an entry here would mean that the node
    // handled the command itself.
    EXPECT_TRUE(rig.node(kKappa)[QStringLiteral("events")].toArray().isEmpty()) << "no node took part";

    // After the foreign address come a digit that is not hexadecimal, an odd number of digits, no
    // data at all, one argument too many and a destination that is no address.
    const QString refused[] = {
        QStringLiteral("send 10.77.0.200 %1 00").arg(computer),  // no address of the rig
        QStringLiteral("send %1 %2 0G").arg(kKappa, computer),
        QStringLiteral("send %1 %2 ABC").arg(kKappa, computer),
        QStringLiteral("send %1 %2").arg(kKappa, computer),
        QStringLiteral("send %1 %2 00 11").arg(kKappa, computer),
        QStringLiteral("send %1 nowhere 00").arg(kKappa),
    };
    for (const QString& line : refused) {
        const QJsonObject answer = rig.control(line);
        EXPECT_FALSE(answer[QStringLiteral("ok")].toBool()) << line.toStdString();
        EXPECT_FALSE(answer[QStringLiteral("error")].toString().isEmpty()) << line.toStdString();
    }
    // A refused command must not have sent anything, not even the part that could be read.
    EXPECT_TRUE(rig.collect(200).empty());
}

// tools/nodesim/rigs/out-of-subnet.json
class OutOfSubnetRig : public RigTest {};

TEST_F(OutOfSubnetRig, RepliesArriveAndUnicastThereFails) {
    ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));
    const std::set<Device> want = {{QStringLiteral("2.0.0.21"), 0}, {QStringLiteral("2.1.0.2"), 1},
                                   {QStringLiteral("192.168.0.112"), 0}, {QStringLiteral("192.168.0.113"), 1},
                                   {QStringLiteral("10.77.0.20"), 0}};
    const auto replies = poll(kBroadcast, want.size());
    EXPECT_EQ(devices(replies), want);
    for (const Received& r : replies)
        EXPECT_EQ(pkt::ipAt(r.data, pkt::kReplyIpAt), r.from);

    EXPECT_FALSE(rig.send(pkt::poll(), QStringLiteral("2.0.0.21"))) << "no route out of the subnet";
    EXPECT_EQ(poll(QStringLiteral("10.77.0.20"), 1).size(), 1u);

    // The one-port zEPH1 answers the legacy request with 60 bytes.
    const auto got = rig.exchange(pkt::request(pkt::kLegacy, 90, macOf(QStringLiteral("2.0.0.21"))), kBroadcast);
    // The request went out by broadcast, the one way to reach this node, and its MAC address
    // limits the answer to one.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, QStringLiteral("2.0.0.21"));
    EXPECT_EQ(got[0].data.size(), 60);
}

// tests/e2e/rigs/other-makers.json: nodes answering as other makers' do.
class OtherMakersRig : public RigTest {};

TEST_F(OtherMakersRig, RepliesHaveTheirLengthAndBoundDevicesTheNextPorts) {
    ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));
    const auto replies = poll(kBroadcast, 6);
    ASSERT_EQ(replies.size(), 6u);
    const std::map<QString, int> lengths = {{QStringLiteral("10.77.0.10"), 239},
                                            {QStringLiteral("10.77.0.11"), 213},
                                            {QStringLiteral("10.77.0.12"), 207},
                                            {QStringLiteral("10.77.0.13"), 300}};
    std::map<int, QByteArray> swOut;  // of 10.77.0.11 by bind index
    for (const Received& r : replies) {
        // The lookup throws for an address that is not listed, so a reply from an unexpected node
        // fails the test too.
        EXPECT_EQ(r.data.size(), lengths.at(r.from)) << r.from.toStdString();
        EXPECT_EQ(pkt::ipAt(r.data, pkt::kReplyIpAt), r.from);
        if (r.data.size() > 239) {
            // Beyond the 239 bytes of the full reply there is nothing but padding: 61 zeros in the
            // 300-byte one.
            EXPECT_EQ(r.data.mid(239), QByteArray(r.data.size() - 239, '\0')) << "padded with zeros";
        }
        // The bind index is read for this node alone, whose 213 bytes hold it. The 207-byte reply
        // is too short for that. The four bytes at 190 are the output addresses of the ports.
        if (r.from == QStringLiteral("10.77.0.11"))
            swOut[quint8(r.data[pkt::kReplyBindIndexAt])] = r.data.mid(190, 4);
    }
    const std::map<int, QByteArray> want = {{1, QByteArray::fromHex("00010203")},
                                            {2, QByteArray::fromHex("04050607")},
                                            {3, QByteArray::fromHex("08090a0b")}};
    // Bind index n starts at output 4 * (n - 1), so index 2 has 4 to 7 and index 3 has 8 to 11.
    EXPECT_EQ(swOut, want) << "each bound device the next four ports";
    EXPECT_EQ(rig.node(QStringLiteral("10.77.0.12"))[QStringLiteral("replyLength")].toInt(), 207);
}

// scripts/privnet --nodes 1000, with the default spread of up to 1 s.
class ThousandNodes : public RigTest {};

// The poll delay is left alone on purpose of the check: a thousand replies spread over a second
// must all arrive, once each.
TEST_F(ThousandNodes, AllAnswerOneBroadcastPoll) {
    std::set<Device> want;
    for (const QJsonValue& v : rig.control(QStringLiteral("dump"))[QStringLiteral("nodes")].toArray())
        want.insert({v[QStringLiteral("ip")].toString(), v[QStringLiteral("bindIndex")].toInt()});
    ASSERT_EQ(want.size(), 1000u);
    // The longer limit leaves room beyond the spread of 1 s. The poll ends soon after the
    // thousandth reply, so the full 5 s pass only when some are missing.
    const auto replies = poll(kBroadcast, want.size(), 5000);
    EXPECT_EQ(replies.size(), want.size());
    EXPECT_EQ(devices(replies), want);
    // The ASSERT in the loop stops at the first mismatch, where an EXPECT could print up to a
    // thousand.
    for (const Received& r : replies)
        ASSERT_EQ(pkt::ipAt(r.data, pkt::kReplyIpAt), r.from);
}

}  // namespace
