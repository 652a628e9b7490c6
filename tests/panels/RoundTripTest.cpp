// A fill followed by a write with no edit sends back the record the node
// sent, apart from the header (bytes 0-29) and the substitutions the panels
// state for out-of-range values.

#include <random>

#include "PanelFixture.h"

namespace zeph::testing {
namespace {

QByteArray randomRecord(std::mt19937& random, int size, std::uint16_t opCode) {
    QByteArray b(size, '\0');
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 30; i < size; ++i) b[i] = static_cast<char>(byte(random));
    putHeader(b, opCode);
    b[11] = 14;
    return b;
}

// The collect steps' substitutions for a stored 16-bit value outside the range.
void substitute16(QByteArray& b, int at, int min, int max, int fallback) {
    const int v = be16(b, at);
    if (v < min || v > max) putBe16(b, at, fallback);
}

// Universes are shown one-based and accepted up to 63999.
void substituteUniverse(QByteArray& b, int at) { substitute16(b, at, 0, 63998, 0); }

class RoundTripTest : public PanelFixture {};

TEST_F(RoundTripTest, LegacyRecordComesBackAsReceived) {
    LegacySettings s;
    s.networkMode = 1;
    s.threshold = 200;
    s.ports[0] = {0, 0x01, 3, 45, 40, 0x0010};   // Art-Net in, LTP
    s.ports[1] = {2, 0x06, 5, 150, 30, 0x0123};  // sACN in, priority 150, timeout + recall
    s.ports[2] = {1, 0x00, 20, 600, 44, 7};      // output, longest discovery period
    s.ports[3] = {1, 0x05, 1, 0, 1, 32767};
    const QByteArray reply = s.bytes();
    auto n = node(zeph4(2, 5), 4, reply);

    fillLegacy(*n);
    EXPECT_EQ(differences(writeLegacy(*n), reply), std::vector<int>{});
}

TEST_F(RoundTripTest, OnePortLegacyRecordComesBackIn60Bytes) {
    LegacySettings s;
    s.networkMode = 2;
    s.ports[0] = {2, 0x03, 4, 90, 25, 0x00AB};
    const QByteArray reply = s.bytes(60);
    auto n = node(zeph1(1, 4), 1, reply);

    fillLegacy(*n);
    const QByteArray sent = writeLegacy(*n);
    EXPECT_EQ(sent.size(), 60);
    EXPECT_EQ(differences(sent, reply), std::vector<int>{});
}

TEST_F(RoundTripTest, ExtendedRecordWithRecorderSectionComesBackAsReceived) {
    ExtendedSettings s;
    s.networkMode = 3;
    s.threshold = 3;
    s.ports[0] = {2, 0x3B, 2, 180, 40, 0x0200, "10.0.0.99", 12};  // sACN, full frame, snapshot
    s.ports[1] = {0, 0x10, 3, 5, 44, 1, "192.168.1.200", 0};       // fail-safe zero
    s.ports[2] = {1, 0xE8, 20, 600, 1, 63998, "0.0.0.0", 511};     // bits 0x40/0x80 kept
    s.ports[3] = {1, 0x20, 1, 0, 30, 4095, "255.255.255.255", 1};
    s.rpOptions = 0xA5C3;
    s.tftpClientIp = "192.168.1.10";
    s.triggerUniverse = 63998;
    s.triggerChannel = 512;
    s.playbackTriggerUniverse = 7;
    s.igmpReportPeriod = 30;
    s.masterLevelChannel = 300;
    s.playbackGroup = 24;
    s.rpOptions2 = 0xFF3B;  // upper bits are left as received
    s.ntpServerIp = "10.1.2.3";
    s.ntpPollInterval = 17;
    s.timeZoneOffset = 0xFB;  // UTC-05:00
    s.dstBegin = {2, 14, 0, 2, 2};
    s.dstEnd = {10, 7, 6, 5, 3};
    s.filler = QByteArray(26, '\x5A');
    const QByteArray reply = s.bytes();
    auto n = node(zeph4Pro(3, 7), 4, reply);

    fillExtended(*n);
    EXPECT_EQ(differences(writeExtended(*n), reply), std::vector<int>{});
}

TEST_F(RoundTripTest, UnknownClockBytesSurviveAWrite) {
    ExtendedSettings s;
    s.timeZoneOffset = 0x7F;
    s.dstBegin = {200, 0, 9, 0, 99};
    s.dstEnd = {12, 32, 7, 6, 24};
    const QByteArray reply = s.bytes();
    auto n = node(zeph4Pro(4, 0), 4, reply);

    fillExtended(*n);
    EXPECT_EQ(text("timeZone"), "Unknown (0x7F)");
    EXPECT_EQ(text("dstBeginMonth"), "Unknown (0xC8)");
    EXPECT_EQ(differences(writeExtended(*n), reply), std::vector<int>{});
}

TEST_F(RoundTripTest, RandomLegacyRecordsChangeOnlyTheirOutOfRangeUniverses) {
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        const QByteArray reply = randomRecord(random, 90, 0xF9F0);
        auto n = node(zeph4(2, 9), 4, reply);
        QByteArray expected = reply;
        for (int p = 0; p < 4; ++p) substituteUniverse(expected, 58 + 10 * p);

        fillLegacy(*n);
        EXPECT_EQ(differences(writeLegacy(*n), expected), std::vector<int>{}) << "round " << round;
    }
}

TEST_F(RoundTripTest, RandomExtendedRecordsChangeOnlyByTheStatedSubstitutions) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        const QByteArray reply = randomRecord(random, 176, 0xF9F1);
        auto n = node(zeph4Pro(3, 9), 4, reply);
        QByteArray expected = reply;
        for (int p = 0; p < 4; ++p) {
            // An sACN priority above 200 becomes 100.
            if (reply[52 + p] == 2) substitute16(expected, 68 + 2 * p, 0, 200, 100);
            substituteUniverse(expected, 84 + 2 * p);
            substitute16(expected, 126 + 2 * p, 0, 511, 1);  // channel offset
        }
        substituteUniverse(expected, 114);       // trigger universe
        substitute16(expected, 116, 1, 512, 1);  // trigger channel
        substituteUniverse(expected, 118);       // playback trigger universe
        substitute16(expected, 121, 1, 512, 1);  // master-level channel
        if (std::uint8_t(expected[123]) > 24) expected[123] = 0;  // playback group

        fillExtended(*n);
        EXPECT_EQ(differences(writeExtended(*n), expected), std::vector<int>{})
            << "round " << round;
    }
}

// A slider keeps the range the previous node left until this fill sets it;
// the stored values of the next node must not be clamped by it.
TEST_F(RoundTripTest, StoredValuesSurviveTheSliderRangesOfThePreviousNode) {
    ExtendedSettings sacn;
    for (ExtendedPort& port : sacn.ports) port = {2, 0, 1, 150, 40, 0, "0.0.0.0", 0};
    auto first = node(zeph4Pro(3, 7), 4, sacn.bytes());
    fillExtended(*first);
    ASSERT_EQ(slider("rdmDiscoveryPeriod1")->maximum(), 200);

    ExtendedSettings output;
    for (ExtendedPort& port : output.ports) port = {1, 0, 400, 300, 1000, 0, "0.0.0.0", 0};
    const QByteArray extendedReply = output.bytes();
    auto second = node(zeph4Pro(3, 7), 4, extendedReply);
    fillExtended(*second);
    EXPECT_EQ(slider("rdmDiscoveryPeriod1")->value(), 300);
    EXPECT_EQ(differences(writeExtended(*second), extendedReply), std::vector<int>{});

    fillExtended(*first);
    LegacySettings legacy;
    for (LegacyPort& port : legacy.ports) port = {1, 0, 400, 300, 1000, 0};
    const QByteArray legacyReply = legacy.bytes();
    auto third = node(zeph4(2, 5), 4, legacyReply);
    fillLegacy(*third);
    EXPECT_EQ(slider("rdmDiscoveryPeriod1")->value(), 300);
    EXPECT_EQ(differences(writeLegacy(*third), legacyReply), std::vector<int>{});
}

}  // namespace
}  // namespace zeph::testing
