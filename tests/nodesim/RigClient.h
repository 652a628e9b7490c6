#pragma once
// The computer side of the private network as the rig's tests see it: one
// UDP socket on port 6454 and the rig's control socket. Packets are built
// here byte by byte, apart from the rig's own encoder, so that the tests
// check it.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUdpSocket>

#include <functional>
#include <vector>

namespace nodesim_test {

struct Received {
    QByteArray data;
    QString from;
};

class RigClient {
public:
    // Without `bindUdp` only the control socket: another program on the
    // computer side then receives the datagrams the rig sends there.
    explicit RigClient(bool bindUdp = true);

    bool ready() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // False when the datagram could not leave (no route, for example).
    bool send(const QByteArray& datagram, const QString& to);
    // Reads until `enough` answers true or `ms` have passed. The computer's
    // own datagrams (its broadcasts coming back) are dropped.
    std::vector<Received> collect(int ms, const std::function<bool(const std::vector<Received>&)>& enough = {});
    // Drops every datagram that has arrived.
    void drain();
    // Drains, sends and collects until `expect` datagrams have arrived (and
    // a moment more, for extras) or `ms` have passed; with none expected, for
    // the whole `ms`.
    std::vector<Received> exchange(const QByteArray& datagram, const QString& to, size_t expect = 1,
                                   int ms = 1000);

    // One control command; {"ok":false,...} when the rig cannot be reached.
    QJsonObject control(const QString& line) const;
    // The dump of one node ("dump SELECTOR"), empty when there is none.
    QJsonObject node(const QString& selector) const;

private:
    QUdpSocket m_socket;
    QString m_own;
    QString m_controlPath;
    QString m_problem;
};

// Packets, with the offsets of the vendor records and Art-Net.
namespace pkt {
inline constexpr quint16 kPoll = 0x2000;
inline constexpr quint16 kPollReply = 0x2100;
inline constexpr quint16 kAddress = 0x6000;
inline constexpr quint16 kTrigger = 0x9900;
inline constexpr quint16 kLegacy = 0xF8F0;    // replies: + 0x0100
inline constexpr quint16 kExtended = 0xF8F1;
inline constexpr quint16 kPixel = 0xFAF0;
inline constexpr quint16 kSnapshot = 0xFCF0;

inline constexpr int kCommandAt = 12;
inline constexpr int kGuardAt = 14;  // 16 bytes
inline constexpr int kMacAt = 30;    // 6 bytes
inline constexpr int kIpAt = 36;
inline constexpr int kMaskAt = 40;
inline constexpr int kGatewayAt = 44;
inline constexpr int kReplyIpAt = 10;     // ArtPollReply
inline constexpr int kReplyShortNameAt = 26;
inline constexpr int kReplyLongNameAt = 44;
inline constexpr int kReplyMacAt = 201;
inline constexpr int kReplyBindIndexAt = 211;

// "Art-Net", 0, OpCode low byte first, protocol version 0 and 14, zero body.
QByteArray header(quint16 opCode, int size);
quint16 opCode(const QByteArray& d);
QByteArray poll();
QByteArray request(quint16 opCode, int size, const QByteArray& mac);
// A received settings reply turned into a packet of the request OpCode
// with `command` and guard fields.
QByteArray fromReply(const QByteArray& reply, quint8 command, const QByteArray& guard);
QByteArray trigger(quint8 key, quint8 subKey, const QByteArray& text, quint16 oem = 0x7A71);
QByteArray guard();  // the built-in write guard
QByteArray ip(const char* dotted);  // four bytes, first octet first
QByteArray mac(const QString& text);
QString ipAt(const QByteArray& d, int at);
}  // namespace pkt

}  // namespace nodesim_test
