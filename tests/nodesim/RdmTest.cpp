// The rig's RDM seen from the computer side of scripts/privnet: ArtTodRequest,
// ArtTodControl and ArtRdm built here byte by byte, answers read at literal
// offsets (tests/nodesim/CMakeLists.txt names each suite's rig).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QThread>

#include <set>

#include "RigFixture.h"

using namespace nodesim_test;

namespace {

const QString kBroadcast = QStringLiteral("10.77.255.255");
// The default rig (tools/nodesim/rigs/default.json). The legacy zEPH4 has
// universes 0-3, three fixtures on port 1 and two on port 2; the zEPH4 PRO
// universes 4-7, the clash on port 1 and a hazer on port 3; the kappaBUS2
// universes 8 and 9, two dimmers on port 2.
const QString kLegacyZeph = QStringLiteral("10.77.0.10");
const QString kZephPro = QStringLiteral("10.77.0.11");
const QString kKappa = QStringLiteral("10.77.0.12");
const QByteArray kPar1 = QByteArray::fromHex("7FF100000101");   // 8 slots at 1, 3 personalities
const QByteArray kPar2 = QByteArray::fromHex("7FF100000102");   // at 9
const QByteArray kSpot = QByteArray::fromHex("7FF200000201");   // 130 parameters of its own
const QByteArray kHazer = QByteArray::fromHex("7FF400000401");  // universe 6, a warning
const QByteArray kDimmer1 = QByteArray::fromHex("7FF300000301");
const QByteArray kDimmer2 = QByteArray::fromHex("7FF300000302");
const QByteArray kWash1 = QByteArray::fromHex("7FF100000111");
const QByteArray kWash2 = QByteArray::fromHex("7FF100000112");
const QByteArray kSpotFoh = QByteArray::fromHex("7FF200000211");
const QByteArray kAisle1 = QByteArray::fromHex("7FF300000311");
const QByteArray kAisle2 = QByteArray::fromHex("7FF300000312");
const QByteArray kController = QByteArray::fromHex("7FF000000001");
// The E1.20 broadcast UID: fixtures carry out a SET sent to it but send no answer, and ignore a
// GET.
const QByteArray kAllDevices = QByteArray::fromHex("FFFFFFFFFFFF");

constexpr quint16 kTodRequest = 0x8000;
constexpr quint16 kTodData = 0x8100;
constexpr quint16 kTodControl = 0x8200;
constexpr quint16 kRdm = 0x8300;

// E1.20 command classes, response types and parameters.
constexpr quint8 kGet = 0x20;
constexpr quint8 kSet = 0x30;
// The response types stand in the byte that holds the port ID in a request, offset 15 of a message
// without its start code.
constexpr quint8 kAck = 0x00;
constexpr quint8 kAckTimer = 0x01;
constexpr quint8 kNack = 0x02;
constexpr quint8 kAckOverflow = 0x03;
constexpr quint16 kQueuedMessage = 0x0020;
constexpr quint16 kStatusMessages = 0x0030;
constexpr quint16 kSupportedParameters = 0x0050;
constexpr quint16 kDeviceInfo = 0x0060;
constexpr quint16 kDeviceLabel = 0x0082;
constexpr quint16 kPersonality = 0x00E0;
constexpr quint16 kPersonalityDescription = 0x00E1;
constexpr quint16 kStartAddress = 0x00F0;
constexpr quint16 kIdentify = 0x1000;

// High byte first, as RDM sends its numbers: 513, or 0x0201, becomes 02 01. The left operand is a
// QByteArray, so the second char is appended and not added as a number.
QByteArray be16(quint16 v) { return QByteArray(1, char(v >> 8)) + char(v & 0xFF); }

// The checksum E1.20 puts after a message: the sum of the start code 0xCC
// and every byte before it, high byte first.
QByteArray checksummed(QByteArray message) {
    // The sum starts at 0xCC because ArtRdm leaves the start code out while the checksum still
    // counts it. Each char is made unsigned first; where char is signed, 0xFF would otherwise
    // count as -1.
    quint32 sum = 0xCC;
    for (char c : message)
        sum += quint8(c);
    // The cast keeps the low 16 bits, the sum modulo 65536.
    return message + be16(quint16(sum));
}

// A request as ArtRdm carries it: without the start code.
QByteArray request(const QByteArray& to, quint8 cc, quint16 pid, const QByteArray& data = {},
                   quint8 tn = 1, quint16 subDevice = 0) {
    // The fields are appended in wire order, so the offsets the tests use follow from it:
    // destination at 2, source at 8, transaction at 14, command class at 19, PID at 20, data
    // length at 22 and data from 23. Each is one less than in E1.20, whose count begins with the
    // start code.
    QByteArray m;
    m += char(0x01);                    // sub-start code
    // The two checksum bytes are not counted. A 33-byte label gives 24 + 33 = 57. The field is one
    // byte, so data must not exceed 231 bytes for the length to be right.
    m += char(24 + data.size());        // message length, start code included
    m += to + kController;              // destination, source
    m += char(tn);                      // transaction number
    m += char(0x01);                    // port ID
    m += char(0x00);                    // message count
    // The chain begins with a QByteArray, so each char after it is appended as a byte.
    m += be16(subDevice) + char(cc) + be16(pid) + char(data.size()) + data;
    return checksummed(m);
}

// The target is a 15-bit port-address in two parts, net at offset 21 and sub-net with universe at
// 23. The message is put behind the 24 header bytes unchecked, which lets tests send damaged or
// empty ones.
QByteArray artRdm(quint8 address, const QByteArray& message, quint8 net = 0) {
    QByteArray d = pkt::header(kRdm, 24);
    d[12] = 0x01;  // RDM standard 1.0
    d[21] = char(net);
    d[22] = 0x00;  // ArProcess
    d[23] = char(address);
    return d + message;
}

QByteArray todRequest(const QByteArray& addresses, quint8 net = 0) {
    // The 32 address bytes are sent whatever the count; the count at offset 23 says how many are
    // meant.
    QByteArray d = pkt::header(kTodRequest, 24 + 32);
    d[21] = char(net);
    d[22] = 0x00;  // TodFull
    d[23] = char(addresses.size());
    // Replaces as many bytes as it inserts, so the datagram keeps its 56 bytes for up to 32
    // addresses. An empty list changes nothing and leaves the count at 0.
    d.replace(24, int(addresses.size()), addresses);
    return d;
}

// The default command asks for a new discovery. Other commands are passed to check that the node
// does not answer them with a table.
QByteArray todControl(quint8 address, quint8 command = 0x01) {  // AtcFlush
    QByteArray d = pkt::header(kTodControl, 24);
    d[22] = char(command);
    d[23] = char(address);
    return d;
}

// The fields of one ArtRdm answer, taken from both the Art-Net header and the message inside. type
// starts at 0xFF because 0 would read as an ACK.
struct Answer {
    quint8 net = 0;
    quint8 address = 0;
    QByteArray destination;
    QByteArray source;
    quint8 transaction = 0;
    quint8 type = 0xFF;
    quint8 commandClass = 0;
    quint16 pid = 0;
    QByteArray data;
    QString from;
};

// The casts prevent sign extension: without them a low byte of 0x80 or more could overwrite the
// high one. The caller makes sure that at + 1 is within the data.
quint16 be16At(const QByteArray& d, int at) {
    return quint16(quint8(d[at]) << 8 | quint8(d[at + 1]));
}

// The ArtRdm answers among `got`, each checked for its framing and checksum.
std::vector<Answer> answersIn(const std::vector<Received>& got) {
    // A malformed answer fails the test and is left out of the result, so that nothing is read
    // past its end. EXPECT is used because the fatal assertions need a function that returns void.
    std::vector<Answer> out;
    for (const Received& r : got) {
        const QByteArray& d = r.data;
        // Other packets can arrive at the same socket, so they are passed over without a failure.
        if (pkt::opCode(d) != kRdm)
            continue;
        // The shortest answer has 24 header bytes, 23 message bytes without the start code, and 2
        // checksum bytes.
        EXPECT_GE(d.size(), 24 + 25);
        if (d.size() < 24 + 25)
            continue;
        EXPECT_EQ(quint8(d[12]), 0x01) << "RDM version";
        EXPECT_EQ(quint8(d[22]), 0x00) << "ArProcess";
        const QByteArray m = d.mid(24);
        // The length counts the start code, which is not carried, but not the checksum. The
        // message therefore has length - 1 + 2 bytes: a length of 43 means 44 bytes here.
        const int length = quint8(m[1]);
        EXPECT_EQ(quint8(m[0]), 0x01) << "sub-start code";
        EXPECT_EQ(m.size(), length - 1 + 2) << "message and checksum, nothing after";
        EXPECT_EQ(length, 24 + quint8(m[22])) << "message length against data length";
        // With a wrong size the checksum and the data cannot be located, so the fields are not
        // read.
        if (m.size() != length + 1)
            continue;
        // Builds the checksum again over everything before it and compares the whole message,
        // which shows both values when they differ.
        EXPECT_EQ(checksummed(m.left(length - 1)), m) << "checksum";
        // The order is that of Answer's fields: net and address from the header, then destination,
        // source, transaction, response type, command class, PID and data from the message.
        out.push_back(Answer{quint8(d[21]), quint8(d[23]), m.mid(2, 6), m.mid(8, 6), quint8(m[14]),
                             quint8(m[15]), quint8(m[19]), be16At(m, 20), m.mid(23, quint8(m[22])),
                             r.from});
    }
    return out;
}

// One ArtTodData packet, a single block of a port's table. total counts the UIDs of the whole
// table, while uids holds just those of this block.
struct TodPacket {
    QString from;
    int port;
    int bindIndex;
    int portAddress;
    int response;
    int total;
    int block;
    std::vector<QByteArray> uids;
};

// Works like answersIn(): other packets are ignored, and one too short for its 28 header bytes
// fails the test and is left out.
std::vector<TodPacket> todIn(const std::vector<Received>& got) {
    std::vector<TodPacket> out;
    for (const Received& r : got) {
        const QByteArray& d = r.data;
        if (pkt::opCode(d) != kTodData)
            continue;
        EXPECT_GE(d.size(), 28);
        if (d.size() < 28)
            continue;
        const int count = quint8(d[27]);
        EXPECT_EQ(d.size(), 28 + 6 * count) << "UidCount UIDs, nothing after";
        // The port-address is put together from net and the sub-net and universe byte, so net 1
        // with 0x09 would be 0x109.
        TodPacket t{r.from, quint8(d[13]), quint8(d[20]), quint8(d[21]) << 8 | quint8(d[23]),
                    quint8(d[22]), be16At(d, 24), quint8(d[26]), {}};
        // The second condition stops at the end of the data when the packet announces more UIDs
        // than it has. The size check above has then already failed.
        for (int i = 0; i < count && 28 + 6 * i + 6 <= d.size(); ++i)
            t.uids.push_back(d.mid(28 + 6 * i, 6));
        out.push_back(t);
    }
    return out;
}

// Offers two views of a fixture: ask() talks to it over Art-Net, and fixture() reads the state the
// rig holds. Tests use the second to see whether a SET was really carried out or refused.
class RdmRig : public RigFixture {
protected:
    // One request to the node at `ip`; its answers.
    std::vector<Answer> ask(const QString& ip, quint8 universe, const QByteArray& message,
                            size_t expect = 1) {
        // expect is handed on as the number of packets to wait for; tests pass 0 where silence is
        // the right result. The answers come back already checked for framing.
        return answersIn(rig.exchange(artRdm(universe, message), ip, expect));
    }

    // The fixture's state in the rig's dump.
    QJsonObject fixture(const QString& ip, const QByteArray& uid) {
        // The dump writes a UID with a colon after four digits, so the bytes become 7FF100000101
        // and then 7FF1:00000101.
        const QString text = QString::fromLatin1(uid.toHex().toUpper()).insert(4, QLatin1Char(':'));
        for (const QJsonValue& port : rig.node(ip)[QStringLiteral("rdm")].toArray())
            for (const QJsonValue& f : port[QStringLiteral("fixtures")].toArray())
                if (f[QStringLiteral("uid")].toString() == text)
                    return f.toObject();
        // An empty object reads as 0, false or empty text, so a missing fixture fails a comparison
        // with any other value.
        return {};
    }
};

using RdmDefaultRig = RdmRig;

TEST_F(RdmDefaultRig, DeviceInfoAnswerHasEveryByteInPlace) {
    const QByteArray get = QByteArray::fromHex(
        "01"            // sub-start code
        "18"            // message length 24: no data
        "7FF100000101"  // destination: Par SL 1
        "7FF000000001"  // source
        "01"            // transaction number
        "01"            // port ID
        "00"            // message count
        "0000"          // sub-device: root
        "20"            // GET_COMMAND
        "0060"          // DEVICE_INFO
        "00"            // parameter data length
        "0449");        // checksum: 0xCC + 0x01 + 0x18 + ... + 0x60 = 1097
    // Ties the request helper to bytes written out by hand. The other tests build their requests
    // with it and rely on this layout.
    ASSERT_EQ(get, request(kPar1, kGet, kDeviceInfo)) << "the helper lays out the same bytes";
    const auto got = rig.exchange(artRdm(0x00, get), kLegacyZeph);
    // Fatal, because the next lines read the first element.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, kLegacyZeph);
    // Apart from the version at offset 12 the fields after the header stay 0: net 0, ArProcess and
    // address 0. The message length is 24 + 19 = 43, and source and destination have changed
    // places against the request.
    const QByteArray want = pkt::header(kRdm, 24).replace(12, 1, "\x01") +
                            QByteArray::fromHex(
                                "01"            // sub-start code
                                "2B"            // message length 43
                                "7FF000000001"  // destination: the requester
                                "7FF100000101"  // source: the fixture
                                "01"            // transaction number, echoed
                                "00"            // ACK
                                "00"            // message count
                                "0000"          // sub-device
                                "21"            // GET_COMMAND_RESPONSE
                                "0060"          // DEVICE_INFO
                                "13"            // 19 bytes:
                                "0100"          //   RDM protocol 1.0
                                "0107"          //   device model
                                "0101"          //   product category: fixed fixture
                                "00020401"      //   software version
                                "0008"          //   footprint of personality 1
                                "0103"          //   personality 1 of 3
                                "0001"          //   start address
                                "0000"          //   sub-devices
                                "00"            //   sensors
                                "048E");        // checksum, 1166
    // Compared as hex text, so that a failure shows readable bytes.
    EXPECT_EQ(got[0].data.toHex(), want.toHex());
}

TEST_F(RdmDefaultRig, GetAndSetAreAnsweredAndNackedByName) {
    // The cases run in this order on the same fixtures and build on each other: the address is
    // read back as 100 only because an earlier case set it. A data byte of zero is written as
    // QByteArray(1, '\0'), since a string literal would end at it and give no data.
    const struct {
        const char* name;
        QByteArray message;
        quint8 type;
        QByteArray data;  // ACK data, or the NACK reason
    } cases[] = {
        {"label", request(kPar1, kGet, kDeviceLabel), kAck, "Par SL 1"},
        {"new address", request(kPar1, kSet, kStartAddress, be16(100)), kAck, ""},
        {"address read back", request(kPar1, kGet, kStartAddress), kAck, be16(100)},
        {"address 513", request(kPar1, kSet, kStartAddress, be16(513)), kNack, be16(0x0006)},
        {"address 0", request(kPar1, kSet, kStartAddress, be16(0)), kNack, be16(0x0006)},
        {"address in one byte", request(kPar1, kSet, kStartAddress, "\x05"), kNack, be16(0x0001)},
        {"label too long", request(kPar1, kSet, kDeviceLabel, QByteArray(33, 'x')), kNack,
         be16(0x0001)},
        {"new label", request(kPar1, kSet, kDeviceLabel, "Truss 3"), kAck, ""},
        {"personality 3", request(kPar1, kSet, kPersonality, "\x03"), kAck, ""},
        {"personality read back", request(kPar1, kGet, kPersonality), kAck,
         QByteArray::fromHex("0303")},
        {"personality 4", request(kPar1, kSet, kPersonality, "\x04"), kNack, be16(0x0006)},
        {"description", request(kPar1, kGet, kPersonalityDescription, "\x02"), kAck,
         QByteArray::fromHex("020004") + "4 channel RGBW"},
        {"description 0", request(kPar1, kGet, kPersonalityDescription, QByteArray(1, '\0')), kNack,
         be16(0x0006)},
        {"identify on", request(kPar1, kSet, kIdentify, "\x01"), kAck, ""},
        {"identify 2", request(kPar1, kSet, kIdentify, "\x02"), kNack, be16(0x0006)},
        {"unknown parameter", request(kPar1, kGet, 0x0401), kNack, be16(0x0000)},
        {"unknown in SET", request(kPar1, kSet, 0x0401, "\x01"), kNack, be16(0x0000)},
        {"SET of a GET-only", request(kPar1, kSet, kDeviceInfo), kNack, be16(0x0005)},
        {"GET with data", request(kPar1, kGet, kDeviceInfo, QByteArray(1, '\0')), kNack,
         be16(0x0001)},
        {"sub-device 1", request(kPar1, kGet, kDeviceInfo, {}, 1, 1), kNack, be16(0x0009)},
        {"status: a warning", request(kHazer, kGet, kStatusMessages, "\x02"), kAck,
         QByteArray::fromHex("000003002300010005")},  // root, warning, 0x0023, 1, 5
        {"status: errors only", request(kHazer, kGet, kStatusMessages, "\x04"), kAck, ""},
        {"status type 5", request(kHazer, kGet, kStatusMessages, "\x05"), kNack, be16(0x0006)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The destination UID begins at offset 2 of the message. It decides the node and universe
        // to send to, so the table needs no column for them.
        const bool hazer = c.message.mid(2, 6) == kHazer;
        const auto got = ask(hazer ? kZephPro : kLegacyZeph, hazer ? 6 : 0, c.message);
        ASSERT_EQ(got.size(), 1u);
        const Answer& a = got[0];
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.data.toHex(), c.data.toHex());
        EXPECT_EQ(a.destination, kController);
        EXPECT_EQ(a.source, c.message.mid(2, 6));
        // E1.20 gives a response the class of its request plus one: GET 0x20 is answered with
        // 0x21, SET 0x30 with 0x31.
        EXPECT_EQ(a.commandClass, quint8(c.message[19]) + 1);
        EXPECT_EQ(a.pid, be16At(c.message, 20));
        EXPECT_EQ(a.address, hazer ? 6 : 0) << "the port's universe";
    }
    // Looks at the fixture after all cases. The values of the accepted SETs must have survived the
    // refused ones that followed: address 100 despite 513 and 0, personality 3 despite 4, and
    // identify still on despite the value 2.
    const QJsonObject held = fixture(kLegacyZeph, kPar1);
    EXPECT_EQ(held[QStringLiteral("startAddress")].toInt(), 100);
    EXPECT_EQ(held[QStringLiteral("deviceLabel")].toString(), QStringLiteral("Truss 3"));
    EXPECT_EQ(held[QStringLiteral("personality")].toInt(), 3);
    // One slot is the footprint of personality 3; the fixture started with the 8 slots of
    // personality 1.
    EXPECT_EQ(held[QStringLiteral("footprint")].toInt(), 1);
    EXPECT_TRUE(held[QStringLiteral("identify")].toBool());
    EXPECT_EQ(fixture(kLegacyZeph, kPar2)[QStringLiteral("startAddress")].toInt(), 9)
        << "its neighbour unchanged";
}

TEST_F(RdmDefaultRig, RequestsThatNoFixtureAnswers) {
    QByteArray badChecksum = request(kPar1, kGet, kDeviceInfo);
    // Flips a single bit of the low checksum byte and leaves the rest of the message valid.
    badChecksum[badChecksum.size() - 1] = char(quint8(badChecksum.back()) ^ 0x01);
    // The message has two data bytes, so its true length is 26.
    QByteArray badLength = request(kPar1, kGet, kDeviceLabel, "ab");
    badLength[1] = 24;  // says no data
    // The old checksum is cut off and a new one made, so that the length is the only fault.
    // Otherwise the request could be ignored for its checksum and the test would prove nothing
    // about the length.
    badLength = checksummed(badLength.left(badLength.size() - 2));
    QByteArray badSubStart = request(kPar1, kGet, kDeviceInfo);
    badSubStart[0] = 0x02;
    // The checksum is made right again here for the same reason.
    badSubStart = checksummed(badSubStart.left(badSubStart.size() - 2));
    QByteArray notProcess = artRdm(0, request(kPar1, kGet, kDeviceInfo));
    // Changed in the Art-Net header, which the RDM checksum does not cover.
    notProcess[22] = 0x01;
    // Each case departs in one respect from a request that would be answered, so the silence can
    // be put down to that respect.
    const struct {
        const char* name;
        QString to;
        QByteArray datagram;
    } cases[] = {
        {"wrong checksum", kLegacyZeph, artRdm(0, badChecksum)},
        {"length against data", kLegacyZeph, artRdm(0, badLength)},
        {"sub-start code", kLegacyZeph, artRdm(0, badSubStart)},
        {"truncated", kLegacyZeph, artRdm(0, request(kPar1, kGet, kDeviceInfo).left(20))},
        {"no message", kLegacyZeph, artRdm(0, {})},
        {"not ArProcess", kLegacyZeph, notProcess},
        {"another universe", kLegacyZeph, artRdm(1, request(kPar1, kGet, kDeviceInfo))},
        {"another node", kZephPro, artRdm(0, request(kPar1, kGet, kDeviceInfo))},
        {"no such fixture", kLegacyZeph,
         artRdm(0, request(QByteArray::fromHex("7FF100000999"), kGet, kDeviceInfo))},
        {"input port", kLegacyZeph, artRdm(3, request(kPar1, kGet, kDeviceInfo))},
        {"pixel controller", QStringLiteral("10.77.0.14"),
         artRdm(0x40, request(kPar1, kGet, kDeviceInfo))},
        {"discovery class", kLegacyZeph, artRdm(0, request(kPar1, 0x10, 0x0002))},
        {"broadcast GET", kLegacyZeph, artRdm(0, request(kAllDevices, kGet, kDeviceInfo))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The received packets are not filtered by kind, so an answer of another type would fail
        // the case too.
        EXPECT_TRUE(rig.exchange(c.datagram, c.to, 0).empty());
    }
    // A broadcast SET is carried out by every fixture of the port, unanswered.
    EXPECT_TRUE(ask(kLegacyZeph, 0, request(kAllDevices, kSet, kIdentify, "\x01"), 0).empty());
    // Identify was off before, and all three fixtures of the port must have turned it on although
    // none of them answered.
    for (const QByteArray& uid : {kPar1, kPar2, kSpot})
        EXPECT_TRUE(fixture(kLegacyZeph, uid)[QStringLiteral("identify")].toBool());
    // A fixture on another node stays as it was: the broadcast UID reaches only the port the
    // ArtRdm is addressed to.
    EXPECT_FALSE(fixture(kKappa, kAisle1)[QStringLiteral("identify")].toBool());
}

TEST_F(RdmDefaultRig, LongAnswerComesInOverflowParts) {
    // 7 standard parameters and 0x8000-0x8081: 137 PIDs, 274 bytes.
    QByteArray gathered;
    // Keeps the type of each part, so that the loop knows when to stop and the sequence can be
    // checked afterwards.
    std::vector<quint8> types;
    // The next part is fetched by sending the same GET again with the next transaction number. The
    // loop ends at the first answer that is not ACK_OVERFLOW, and after three requests at the
    // latest, so a fixture that never finishes cannot hold the test.
    for (quint8 tn = 1; tn <= 3 && (types.empty() || types.back() == kAckOverflow); ++tn) {
        const auto got = ask(kLegacyZeph, 0, request(kSpot, kGet, kSupportedParameters, {}, tn));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].transaction, tn);
        types.push_back(got[0].type);
        // A message has room for 255 - 24 = 231 data bytes, an odd number, so a part filled to the
        // limit would cut a two-byte PID in half.
        EXPECT_EQ(got[0].data.size() % 2, 0) << "no PID split between parts";
        gathered += got[0].data;
    }
    // 274 bytes exceed the 231 of one message but fit into two.
    EXPECT_EQ(types, (std::vector<quint8>{kAckOverflow, kAck}));
    // The expected list is ascending. DEVICE_INFO is not in it, since E1.20 leaves the parameters
    // it requires of every device out of this answer.
    QByteArray want = QByteArray::fromHex("0020" "0030" "0080" "0081" "0082" "00E0" "00E1");
    for (int pid = 0x8000; pid < 0x8000 + 130; ++pid)
        want += be16(quint16(pid));
    EXPECT_EQ(gathered.toHex(), want.toHex());
    // Another request in between starts over.
    ASSERT_EQ(ask(kLegacyZeph, 0, request(kSpot, kGet, kSupportedParameters))[0].type,
              kAckOverflow);
    // This GET comes between two parts of the series begun just before, which must make the
    // fixture forget its position.
    ASSERT_EQ(ask(kLegacyZeph, 0, request(kSpot, kGet, kDeviceLabel))[0].type, kAck);
    const auto again = ask(kLegacyZeph, 0, request(kSpot, kGet, kSupportedParameters));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].type, kAckOverflow);
    // The part must be the beginning of the list. Had the fixture carried on where it was, this
    // would be the tail of the list with the type ACK.
    EXPECT_EQ(again[0].data, want.left(again[0].data.size()));
}

TEST_F(RdmDefaultRig, LateFixtureAnswersAckTimerThenOnTheRetry) {
    // From here the fixture needs 400 ms for an answer and sends ACK_TIMER in the meantime.
    ASSERT_TRUE(control(QStringLiteral("fixture set 7FF1:00000101 late 400")));
    const QByteArray get = request(kPar1, kGet, kDeviceLabel);
    auto got = ask(kLegacyZeph, 0, get);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, kAckTimer);
    EXPECT_EQ(got[0].data.toHex(), be16(4).toHex()) << "400 ms in units of 100 ms";
    // Sent at once, well within the 400 ms, so the answer cannot be ready yet.
    got = ask(kLegacyZeph, 0, get);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, kAckTimer) << "a retry before the time";
    // Waits a little longer than the 400 ms so that the result does not hang on exact timing.
    QThread::msleep(450);
    // The same request a third time now brings the real answer; no special request is needed to
    // collect it.
    got = ask(kLegacyZeph, 0, get);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, kAck);
    EXPECT_EQ(got[0].data, QByteArray("Par SL 1"));

    // A late SET is carried out at once; its answer waits as a queued message.
    got = ask(kLegacyZeph, 0, request(kPar1, kSet, kStartAddress, be16(300)));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, kAckTimer);
    // Read straight after the ACK_TIMER, before the wait, to show that the delay concerns the
    // answer and not the change.
    EXPECT_EQ(fixture(kLegacyZeph, kPar1)[QStringLiteral("startAddress")].toInt(), 300);
    QThread::msleep(450);
    // The other way to collect a late answer: a GET of QUEUED_MESSAGE. What comes back has the
    // class and PID of the SET it belongs to, not those of this request.
    got = ask(kLegacyZeph, 0, request(kPar1, kGet, kQueuedMessage, "\x02"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, kAck);
    EXPECT_EQ(got[0].commandClass, 0x31) << "the SET's answer";
    EXPECT_EQ(got[0].pid, kStartAddress);

    // With the delay at 0 the GET that was put off at the start is answered directly.
    ASSERT_TRUE(control(QStringLiteral("fixture set 7FF1:00000101 late 0")));
    EXPECT_EQ(ask(kLegacyZeph, 0, get)[0].type, kAck);
}

TEST_F(RdmDefaultRig, LostAnswersAndFixtureCommands) {
    ASSERT_TRUE(control(QStringLiteral("fixture set 7FF1:00000102 loss 1")));
    // At a loss of 1 every answer is lost, so the result is certain and not a matter of chance.
    EXPECT_TRUE(ask(kLegacyZeph, 0, request(kPar2, kGet, kDeviceInfo), 0).empty());
    EXPECT_EQ(ask(kLegacyZeph, 0, request(kPar1, kGet, kDeviceInfo)).size(), 1u)
        << "its neighbour answers";
    ASSERT_TRUE(control(QStringLiteral("fixture set 7FF1:00000102 loss 0")));
    // Shows that the fixture was only silent and comes back once the loss is 0.
    EXPECT_EQ(ask(kLegacyZeph, 0, request(kPar2, kGet, kDeviceInfo)).size(), 1u);

    // A protected fixture refuses SETs by name and still answers GETs.
    ASSERT_TRUE(control(QStringLiteral("fixture set 7FF1:00000102 protect 1")));
    auto refused = ask(kLegacyZeph, 0, request(kPar2, kSet, kStartAddress, be16(100)));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].type, kNack);
    EXPECT_EQ(refused[0].data.toHex(), be16(0x0004).toHex()) << "NR_WRITE_PROTECT";
    // The refused SET must have left the start address alone.
    EXPECT_EQ(fixture(kLegacyZeph, kPar2)[QStringLiteral("startAddress")].toInt(), 9);
    EXPECT_EQ(ask(kLegacyZeph, 0, request(kPar2, kGet, kDeviceInfo))[0].type, kAck);
    ASSERT_TRUE(control(QStringLiteral("fixture set 7FF1:00000102 protect 0")));
    // Repeats the SET that was refused before, so the protection is the only thing that differs.
    EXPECT_EQ(ask(kLegacyZeph, 0, request(kPar2, kSet, kStartAddress, be16(100)))[0].type, kAck);

    // Each command is wrong in one way, among them a value out of range, an unknown key, a UID one
    // digit short, an absent fixture, a port the node lacks, a UID already taken and broken JSON.
    // The rig must answer each with a failure.
    for (const char* refused :
         {"fixture set 7FF1:00000102 loss 2", "fixture set 7FF1:00000102 late -1",
          "fixture set 7FF1:00000102 colour 1", "fixture set 7FF1:0000010 late 1",
          "fixture set 7FF1:00000102 protect 2",
          "fixture set 7FF1:00000999 late 1", "fixture remove 7FF1:00000999",
          "fixture add 10.77.0.14 1", "fixture add 10.77.0.10 5", "fixture add * 1",
          "fixture add 10.77.0.10 1 {\"uid\": \"7FF1:00000101\"}",
          "fixture add 10.77.0.10 1 {\"uid\": \"7FF1:00000777\", \"colour\": 1}",
          "fixture add 10.77.0.10 1 {oops", "fixture frobnicate"})
        EXPECT_FALSE(control(QLatin1String(refused))) << refused;
}

TEST_F(RdmDefaultRig, TableOfDevicesPerPort) {
    // Port-addresses 0-3 are the legacy zEPH4's (port 4 an input), 4-7 the
    // zEPH4 PRO's, 8 and 9 the kappaBUS2's; 0x30 a pixel controller's.
    const auto tods = todIn(
        rig.exchange(todRequest(QByteArray::fromHex("0001020304050607080930")), kBroadcast, 9));
    // Keyed by node and port because the answers of several nodes arrive in no fixed order.
    std::map<std::pair<QString, int>, TodPacket> byPort;
    for (const TodPacket& t : tods)
        byPort.emplace(std::pair{t.from, t.port}, t);
    // Counted on the received list and not on the map, since emplace() drops a second packet for
    // the same key without notice. The request names 11 port-addresses; 3 is an input and 0x30 a
    // pixel controller's, which leaves 3 + 4 + 2 = 9.
    EXPECT_EQ(tods.size(), 9u) << "one packet for each output port, none twice";
    // Ports without fixtures are in the list too: they must answer with an empty table and not
    // stay silent.
    const struct {
        QString from;
        int port;
        int bindIndex;
        int portAddress;
        std::vector<QByteArray> uids;
    } want[] = {
        {kLegacyZeph, 1, 0, 0, {kPar1, kPar2, kSpot}},
        {kLegacyZeph, 2, 0, 1, {kDimmer1, kDimmer2}},
        {kLegacyZeph, 3, 0, 2, {}},
        {kZephPro, 1, 1, 4, {kWash1, kWash2, kSpotFoh}},
        {kZephPro, 2, 1, 5, {}},
        {kZephPro, 3, 1, 6, {kHazer}},
        {kZephPro, 4, 1, 7, {}},
        {kKappa, 1, 1, 8, {}},
        {kKappa, 2, 1, 9, {kAisle1, kAisle2}},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(QStringLiteral("%1 port %2").arg(w.from).arg(w.port).toStdString());
        const auto it = byPort.find({w.from, w.port});
        // Fatal, because the iterator is read next. It ends the whole test at the first port that
        // is missing.
        ASSERT_NE(it, byPort.end());
        const TodPacket& t = it->second;
        EXPECT_EQ(t.bindIndex, w.bindIndex) << "as in its poll reply";
        EXPECT_EQ(t.portAddress, w.portAddress);
        EXPECT_EQ(t.response, 0x00) << "TodFull";
        EXPECT_EQ(t.total, int(w.uids.size()));
        EXPECT_EQ(t.block, 0);
        // The vectors are compared in order, so a right set of UIDs in the wrong order fails.
        EXPECT_EQ(t.uids, w.uids) << "ascending, as a discovery finds them";
    }
    // The exact bytes of one.
    const auto kappa = rig.exchange(todRequest(QByteArray::fromHex("09")), kKappa);
    ASSERT_EQ(kappa.size(), 1u);
    // The common header is 12 bytes here, and every field behind it is written out. Sixteen bytes
    // of fields and two UIDs of 6 make a datagram of 40 bytes.
    EXPECT_EQ(kappa[0].data.toHex(), (pkt::header(kTodData, 12) + QByteArray::fromHex(
                                          "01"            // RDM standard 1.0
                                          "02"            // port 2
                                          "000000000000"  // spare
                                          "01"            // bind index
                                          "00"            // net
                                          "00"            // TodFull
                                          "09"            // sub-net and universe
                                          "0002"          // UID total
                                          "00"            // block 0
                                          "02"            // UIDs in this packet
                                          "7FF300000311"
                                          "7FF300000312"))
                                         .toHex());
    // The same low byte in net 1 is port-address 0x109, which no port has.
    EXPECT_TRUE(rig.exchange(todRequest(QByteArray::fromHex("09"), 1), kKappa, 0).empty())
        << "net 1";
    EXPECT_TRUE(rig.exchange(todRequest({}), kBroadcast, 0).empty()) << "no port-address";
}

TEST_F(RdmDefaultRig, FlushRediscoversAfterADelay) {
    // Makes a discovery last 500 ms. The waits below are chosen around this value.
    ASSERT_TRUE(control(QStringLiteral("set 10.77.0.10 discoveryTime 500")));
    ASSERT_TRUE(control(QStringLiteral("fixture remove 7FF1:00000102")));
    // Uses the rig's full reply and not just its success, because the UID it chose is needed.
    const QJsonObject added = rig.control(QStringLiteral("fixture add 10.77.0.10 1"));
    ASSERT_TRUE(added[QStringLiteral("ok")].toBool());
    // Turns the text form back into the 6 bytes used in packets: the colon is removed and the hex
    // digits are decoded.
    const QByteArray newUid = QByteArray::fromHex(
        added[QStringLiteral("uid")].toString().remove(QLatin1Char(':')).toLatin1());
    ASSERT_EQ(newUid.size(), 6);
    // Messages go to the fixtures that are really connected, while the table is what the node
    // found last. Until a flush the two may differ, as these checks and the next show.
    EXPECT_EQ(ask(kLegacyZeph, 0, request(newUid, kGet, kDeviceInfo)).size(), 1u)
        << "the new one answers at once";
    EXPECT_TRUE(ask(kLegacyZeph, 0, request(kPar2, kGet, kDeviceInfo), 0).empty())
        << "the removed one is gone";
    auto tod = todIn(rig.exchange(todRequest(QByteArray(1, '\0')), kLegacyZeph));
    ASSERT_EQ(tod.size(), 1u);
    EXPECT_EQ(tod[0].uids, (std::vector<QByteArray>{kPar1, kPar2, kSpot}))
        << "the table until a discovery";

    // Throws away packets that arrived earlier, so that what is collected next can only be the
    // answer to the flush.
    rig.drain();
    ASSERT_TRUE(rig.send(todControl(0x00), kLegacyZeph));
    // Returns at the first packet; the 2000 ms leave ample room for the discovery of 500 ms.
    const auto flushed = todIn(rig.collect(2000, [](const auto& g) { return !g.empty(); }));
    ASSERT_EQ(flushed.size(), 1u);
    std::vector<QByteArray> now{kPar1, kSpot, newUid};
    // The rig chose the new UID, so its place in the ascending table is found by sorting.
    std::sort(now.begin(), now.end());
    EXPECT_EQ(flushed[0].uids, now);
    EXPECT_EQ(flushed[0].port, 1);

    // While it discovers, the table is not available (TodNak).
    ASSERT_TRUE(rig.send(todControl(0x00), kLegacyZeph));
    // Listens for 200 ms, less than the discovery takes, so an answer here would have come too
    // early.
    tod = todIn(rig.collect(200, [](const auto& g) { return !g.empty(); }));
    ASSERT_EQ(tod.size(), 0u) << "the flush's answer waits for the discovery";
    // A request during the discovery is answered at once, with the response 0xFF and no UIDs,
    // instead of waiting or giving the old table.
    tod = todIn(rig.exchange(todRequest(QByteArray(1, '\0')), kLegacyZeph));
    ASSERT_EQ(tod.size(), 1u);
    EXPECT_EQ(tod[0].response, 0xFF);
    EXPECT_EQ(tod[0].total, 0);
    EXPECT_TRUE(tod[0].uids.empty());
    // Together with the 200 ms already spent this is more than the discovery needs.
    QThread::msleep(500);
    tod = todIn(rig.exchange(todRequest(QByteArray(1, '\0')), kLegacyZeph));
    ASSERT_EQ(tod.size(), 1u);
    EXPECT_EQ(tod.back().uids, now);

    // The command 0 starts no discovery and brings no table.
    EXPECT_TRUE(rig.exchange(todControl(0x00, 0x00), kLegacyZeph, 0).empty()) << "AtcNone";
    EXPECT_TRUE(rig.exchange(todControl(0x30), kBroadcast, 0).empty())
        << "a pixel controller's universe";
    // The removed fixture is back and the added one gone in the table itself, without another
    // flush.
    ASSERT_TRUE(control(QStringLiteral("reset")));
    tod = todIn(rig.exchange(todRequest(QByteArray(1, '\0')), kLegacyZeph));
    ASSERT_EQ(tod.size(), 1u);
    EXPECT_EQ(tod[0].uids, (std::vector<QByteArray>{kPar1, kPar2, kSpot}))
        << "a reset brings the rig file's back";
}

// scripts/privnet --nodes 1 --fixtures 450: one zEPH1, its port holding all.
using RdmManyFixtures = RdmRig;

TEST_F(RdmManyFixtures, TableComesInBlocksOf200) {
    const QJsonArray ports = rig.node(QStringLiteral("0"))[QStringLiteral("rdm")].toArray();
    // Guards the access to the first port below.
    ASSERT_EQ(ports.size(), 1);
    std::vector<QByteArray> want;
    // Collects each slot taken by any fixture, to show that the generated rig is usable before its
    // table is tested.
    std::set<int> used;  // DMX slots
    for (const QJsonValue& f : ports[0][QStringLiteral("fixtures")].toArray()) {
        want.push_back(QByteArray::fromHex(
            f[QStringLiteral("uid")].toString().remove(QLatin1Char(':')).toLatin1()));
        const int start = f[QStringLiteral("startAddress")].toInt();
        // insert() reports false for a slot that is already in the set, so an overlap fails and
        // names the slot.
        for (int slot = start; slot < start + f[QStringLiteral("footprint")].toInt(); ++slot)
            EXPECT_TRUE(used.insert(slot).second)
                << "generated fixtures do not overlap: slot " << slot;
    }
    ASSERT_EQ(want.size(), 450u);
    // The set is ordered, so its last element is the highest slot in use; it must lie within the
    // 512 of a DMX universe.
    EXPECT_LE(*used.rbegin(), 512);
    // The table is expected in ascending order, whatever the order of the fixtures in the dump.
    std::sort(want.begin(), want.end());

    // A request and a flush must bring the same blocks: the first from the table held, the second
    // after a new discovery.
    for (const QByteArray& d : {todRequest(QByteArray(1, '\0')), todControl(0x00)}) {
        SCOPED_TRACE(pkt::opCode(d) == kTodRequest ? "request" : "flush");
        // Keeps packets of the previous round out of this one.
        rig.drain();
        ASSERT_TRUE(rig.send(d, QStringLiteral("10.77.0.10")));
        // Stops as soon as three packets are there and gives up after 3000 ms.
        const auto tods = todIn(rig.collect(3000, [](const auto& g) { return g.size() >= 3; }));
        ASSERT_EQ(tods.size(), 3u);
        std::vector<QByteArray> gathered;
        // The blocks are expected to arrive in the order of their numbers. 450 UIDs make two full
        // blocks of 200 and one of 50, and each states the total of 450, not its own count.
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(tods[b].block, b);
            EXPECT_EQ(tods[b].total, 450);
            EXPECT_EQ(tods[b].uids.size(), b < 2 ? 200u : 50u);
            gathered.insert(gathered.end(), tods[b].uids.begin(), tods[b].uids.end());
        }
        // Joined in order, the blocks must give the whole sorted table, with no UID lost or
        // repeated where two blocks meet.
        EXPECT_EQ(gathered, want);
    }
}

}  // namespace
