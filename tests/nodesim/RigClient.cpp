#include "RigClient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QNetworkDatagram>

#include "protocol/WriteGuardDefault.h"

namespace nodesim_test {

namespace {
constexpr int kReceiveBuffer = 4 * 1024 * 1024;
constexpr int kControlTimeoutMs = 10000;
constexpr int kSilenceMs = 250;  // the rig answers at once unless told to delay
// How long exchange() goes on listening once it has its count, so that a surplus reply shows up in
// the number the caller compares.
constexpr int kExtrasMs = 60;
}  // namespace

RigClient::RigClient(bool bindUdp)
    : m_own(qEnvironmentVariable("PRIVNET_ADDRESS")), m_controlPath(qEnvironmentVariable("NODESIM_CONTROL")) {
    if (m_controlPath.isEmpty() || m_own.isEmpty()) {
        m_problem = QStringLiteral("NODESIM_CONTROL and PRIVNET_ADDRESS are unset: run inside scripts/privnet");
        return;
    }
    if (!bindUdp)
        return;
    if (!m_socket.bind(QHostAddress::AnyIPv4, 6454,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        m_problem = QStringLiteral("bind 6454: ") + m_socket.errorString();
        return;
    }
    // Set after bind: before it the option is ignored.
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBuffer);
}

bool RigClient::send(const QByteArray& datagram, const QString& to) {
    return m_socket.writeDatagram(datagram, QHostAddress(to), 6454) == datagram.size();
}

// The predicate sees everything gathered so far and is asked once before any waiting, so datagrams
// already queued can satisfy it at once. Without a predicate only the timer ends the wait; with ms
// at 0 or below, only the queue is read.
std::vector<Received> RigClient::collect(int ms, const std::function<bool(const std::vector<Received>&)>& enough) {
    std::vector<Received> got;
    auto done = [&] { return enough && enough(got); };
    auto readAll = [&] {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = m_socket.receiveDatagram();
            const QString from = QHostAddress(d.senderAddress().toIPv4Address()).toString();
            if (from != m_own)
                got.push_back(Received{d.data(), from});
        }
    };
    readAll();
    if (done() || ms <= 0)
        return got;
    // An event loop, not waitForReadyRead: after a failed send the latter
    // takes the send's error for its own and closes the socket.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&m_socket, &QUdpSocket::readyRead, &loop, [&] {
        readAll();
        if (done())
            loop.quit();
    });
    timer.start(ms);
    loop.exec();
    return got;
}

void RigClient::drain() {
    while (m_socket.hasPendingDatagrams())
        m_socket.receiveDatagram();
}

std::vector<Received> RigClient::exchange(const QByteArray& datagram, const QString& to, size_t expect, int ms) {
    drain();
    if (!send(datagram, to))
        return {};
    // With expect 0 the predicate stays false and the wait is kSilenceMs, whatever ms says: 250 +
    // 60 = 310 ms of listening in all.
    auto got = collect(expect ? ms : kSilenceMs, [&](const auto& g) { return expect && g.size() >= expect; });
    const auto extra = collect(kExtrasMs);
    got.insert(got.end(), extra.begin(), extra.end());
    return got;
}

QJsonObject RigClient::control(const QString& line) const {
    QLocalSocket s;
    s.connectToServer(m_controlPath);
    if (!s.waitForConnected(kControlTimeoutMs))
        return QJsonObject{{"ok", false}, {"error", s.errorString()}};
    s.write(line.toUtf8() + '\n');
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    // The answer may come in pieces, and its newline marks the end. A wait that times out while
    // still connected goes round again until the clock runs out.
    while (!answer.endsWith('\n') && clock.elapsed() < kControlTimeoutMs) {
        if (!s.waitForReadyRead(kControlTimeoutMs) && s.state() != QLocalSocket::ConnectedState) {
            answer += s.readAll();
            break;
        }
        answer += s.readAll();
    }
    // A truncated answer parses to an empty object, in which "ok" reads as false.
    return QJsonDocument::fromJson(answer).object();
}

QJsonObject RigClient::node(const QString& selector) const {
    // A selector that matches several nodes yields the first of them.
    return control(QStringLiteral("dump ") + selector).value(QStringLiteral("nodes")).toArray().at(0).toObject();
}

namespace pkt {

QByteArray header(quint16 opCode, int size) {
    QByteArray d(size, '\0');
    // The explicit length keeps the zero after the name. size must be at least 12, as bytes 8 to
    // 11 are set by index.
    d.replace(0, 8, QByteArray("Art-Net\0", 8));
    d[8] = char(opCode & 0xFF);
    d[9] = char(opCode >> 8);
    d[10] = 0;
    d[11] = 14;
    return d;
}

quint16 opCode(const QByteArray& d) {
    return d.size() < 10 ? 0 : quint16(quint8(d[8]) | quint8(d[9]) << 8);
}

QByteArray poll() {
    QByteArray d = header(kPoll, 14);
    d[12] = 0x0E;  // talk-to-me: change reports, diagnostics
    return d;
}

// macBytes must hold six bytes: fewer would shorten the packet and shift the fields behind.
QByteArray request(quint16 op, int size, const QByteArray& macBytes) {
    QByteArray d = header(op, size);
    d.replace(kMacAt, 6, macBytes);
    return d;
}

QByteArray fromReply(const QByteArray& reply, quint8 command, const QByteArray& guardBytes) {
    QByteArray d = reply;
    // An empty record from a failed read passes through as it is, so the caller's size check still
    // catches it.
    if (d.size() < kMacAt)
        return d;
    // 0xF9F0 becomes 0xF8F0, stored as F0 F8.
    const quint16 op = quint16(opCode(reply) - 0x0100);
    d[8] = char(op & 0xFF);
    d[9] = char(op >> 8);
    d[kCommandAt] = char(command);
    d.replace(kGuardAt, 16, guardBytes);
    return d;
}

QByteArray trigger(quint8 key, quint8 subKey, const QByteArray& text, quint16 oem) {
    QByteArray d = header(kTrigger, 530);
    // High byte first, unlike the OpCode.
    d[14] = char(oem >> 8);
    d[15] = char(oem & 0xFF);
    d[16] = char(key);
    d[17] = char(subKey);
    // Up to 512 bytes fit; longer text would make the packet grow beyond 530.
    d.replace(18, text.size(), text);
    return d;
}

QByteArray guard() {
    return QByteArray(reinterpret_cast<const char*>(zeph::protocol::kDefaultWriteGuard.data()), 16);
}

QByteArray ip(const char* dotted) {
    const quint32 a = QHostAddress(QString::fromLatin1(dotted)).toIPv4Address();
    const char bytes[4] = {char(a >> 24), char(a >> 16), char(a >> 8), char(a)};
    return QByteArray(bytes, 4);
}

QByteArray mac(const QString& text) { return QByteArray::fromHex(text.toLatin1().replace(':', "")); }

QString ipAt(const QByteArray& d, int at) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint8(d[at]))
        .arg(quint8(d[at + 1]))
        .arg(quint8(d[at + 2]))
        .arg(quint8(d[at + 3]));
}

}  // namespace pkt

}  // namespace nodesim_test
