/*
 * Plays the TFTP server of every node that waits in its boot loader, taking firmware images by
 * write request and applying the faults set for the node. One socket receives the requests and the
 * destination address picks the node; request then opens a Transfer with its own socket and port
 * on the node's address. Blocks run from readTransfer through data, which stores and acknowledges
 * them, to complete, after which a timer installs the firmware. A NodeState holds a node's faults,
 * counters and last image, and outlives its transfers until reset.
 */
#include "Tftp.h"

#include "Node.h"
#include "Wire.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QNetworkDatagram>

namespace zeph::nodesim {

using namespace wire;

namespace {

enum Opcode : quint16 { kRrq = 1, kWrq = 2, kData = 3, kAck = 4, kError = 5, kOack = 6 };

// Applies when no block size is agreed, either because the client asked for none or because its
// request was passed over.
constexpr int kDefaultBlockSize = 512;
constexpr int kMinBlockSize = 8;  // RFC 2348
// Larger requests are passed over, whereas a valid one above kMaxBlockSize is lowered to it.
constexpr int kMaxAskedBlockSize = 65464;
// Larger than any UDP payload can be, so no datagram is cut short on receipt.
constexpr int kMaxDatagram = 65536;

QString errorName(int code) {
    switch (code) {
    case 0: return QStringLiteral("Not defined");
    case 1: return QStringLiteral("File not found");
    case 2: return QStringLiteral("Access violation");
    case 3: return QStringLiteral("Disk full or allocation exceeded");
    case 4: return QStringLiteral("Illegal TFTP operation");
    case 5: return QStringLiteral("Unknown transfer ID");
    case 6: return QStringLiteral("File already exists");
    case 7: return QStringLiteral("No such user");
    case 8: return QStringLiteral("Option negotiation refused");
    default: return QStringLiteral("Error %1").arg(code);
    }
}

// The second number is a block in an acknowledgement and a code in an error. Acknowledging block 3
// gives the bytes 00 04 00 03.
QByteArray opcodePacket(quint16 opcode, quint16 second) {
    QByteArray p(4, '\0');
    setBe16(p, 0, opcode);
    setBe16(p, 2, second);
    return p;
}

// RFC 2347's option acknowledgement: the options taken, as names and values.
QByteArray oackPacket(const QByteArray& options) {
    QByteArray p(2, '\0');
    setBe16(p, 0, kOack);
    return p + options;
}

// The message ends in a zero byte, as TFTP requires.
QByteArray errorPacket(int code, const QString& text) {
    return opcodePacket(kError, quint16(code)) + text.toUtf8() + '\0';
}

// The words match those that set accepts for tftpOptions, so a dumped value can be set again as it
// stands.
QString optionsText(TftpFaults::Options options) {
    switch (options) {
    case TftpFaults::Options::Take: return QStringLiteral("on");
    case TftpFaults::Options::Ignore: return QStringLiteral("off");
    case TftpFaults::Options::Refuse: return QStringLiteral("refuse");
    }
    return {};
}

QString endpoint(const QHostAddress& address, quint16 port) {
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

}  // namespace

// One client's write to one node. It stays after its last block to answer repeats of that block,
// until the node leaves the boot loader, a new request replaces it or the node is reset.
struct TftpServer::Transfer {
    // Lets readTransfer tell whether the node still holds this transfer, after a call that may
    // have ended it.
    quint64 id = 0;
    Node* node = nullptr;
    std::unique_ptr<QUdpSocket> socket = std::make_unique<QUdpSocket>();
    QHostAddress peer;
    quint16 peerPort = 0;
    QString name;
    int blockSize = kDefaultBlockSize;
    // Wraps from 65535 to 0 like the block numbers on the wire, so long images go on; blocks keeps
    // the full count.
    quint16 expected = 1;  // the next data block
    QByteArray received;
    int blocks = 0;
    QByteArray last;  // the last packet sent, for a resend
    bool lastIsAcknowledgement = false;
    QTimer resend;
    int resends = 0;
    bool chosenBlockLost = false;  // tftpLoseBlock
    bool chosenAckLost = false;    // tftpLoseAck
    bool done = false;  // the last block is in: only its duplicates are answered
};

// Made at the first contact with a node, be it a request or a fault setting, and kept under the
// node's index.
struct TftpServer::NodeState {
    Node* node = nullptr;
    TftpFaults faults;
    std::unique_ptr<Transfer> transfer;
    // Needed beside the image itself, because an upload of zero bytes is a valid image too.
    bool hasImage = false;
    QByteArray image;
    QString imageName;
    int imageBlockSize = 0;
    QTimer leave;         // single shot: out of the boot loader
    bool silent = false;  // stopped answering (tftpStopAfter)
    QString lastResult;
    struct Counters {
        qint64 requests = 0;
        qint64 transfers = 0;
        qint64 blocks = 0;
        qint64 duplicates = 0;
        qint64 blocksLost = 0;
        qint64 acksLost = 0;
        qint64 resent = 0;
        qint64 errors = 0;
    } counters;
};

// The seed fixes the sequence of random losses, so the same traffic with the same seed loses the
// same packets.
TftpServer::TftpServer(Lookup lookup, quint32 seed, QObject* parent)
    : QObject(parent), m_lookup(std::move(lookup)), m_random(seed) {
    connect(&m_socket, &QUdpSocket::readyRead, this, &TftpServer::readRequests);
}

// Defined here because Transfer and NodeState are complete types only in this file, and destroying
// the map needs them.
TftpServer::~TftpServer() = default;

// A failure is also kept in m_startError, so status can still report it later. The port is
// recorded only once the bind has succeeded.
bool TftpServer::start(const QHostAddress& address, quint16 port, QString* error) {
    if (!m_socket.bind(address, port,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        m_startError = QStringLiteral("cannot bind %1:%2: %3")
                           .arg(address.toString())
                           .arg(port)
                           .arg(m_socket.errorString());
        *error = m_startError;
        return false;
    }
    m_port = port;
    return true;
}

QJsonObject TftpServer::status() const {
    QJsonObject o{{"port", m_port}};
    if (!m_startError.isEmpty())
        o.insert(QStringLiteral("error"), m_startError);
    return o;
}

// Finds or makes the node's entry. The leave timer is connected only when the entry is new;
// connecting it at each call would install the firmware several times over.
TftpServer::NodeState& TftpServer::state(Node& node) {
    auto [it, added] = m_nodes.try_emplace(node.index());
    NodeState& s = it->second;
    if (added) {
        s.node = &node;
        s.leave.setSingleShot(true);
        s.leave.setInterval(kLeaveAfterMs);
        const int index = node.index();
        connect(&s.leave, &QTimer::timeout, this, [this, index] {
            NodeState& left = m_nodes.at(index);
            left.node->installFirmware();
            // Passes the last result back in, because end overwrites it and would otherwise wipe
            // the report of the received image.
            end(index, left.lastResult);
        });
    }
    return s;
}

// A probability of 0 returns before drawing a number, so faults that are off do not shift the
// random sequence of the others. Draws lie below 1, so a probability of 1 hits each time.
bool TftpServer::chance(double probability) {
    return probability > 0.0 &&
           std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

// Reads until the queue is empty, since one signal can stand for several datagrams. The
// destination address is the only clue to the node meant, so a datagram without an IPv4 one is
// dropped.
void TftpServer::readRequests() {
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket.receiveDatagram(kMaxDatagram);
        bool isIpv4 = false;
        const quint32 to = d.destinationAddress().toIPv4Address(&isIpv4);
        if (d.isValid() && isIpv4)
            request(d.data(), d.senderAddress(), quint16(d.senderPort()), to);
    }
}

void TftpServer::request(const QByteArray& data, const QHostAddress& from, quint16 fromPort,
                         quint32 to) {
    Node* node = nullptr;
    // Several nodes can share an address; the last one found in its boot loader takes the request.
    for (Node* n : m_lookup(to))
        if (n->inFirmwareMode())
            node = n;
    // A node running its firmware has no TFTP server.
    if (!node || data.size() < 2)
        return;
    NodeState& s = state(*node);
    // Counted before the test for silence, so requests to a hung boot loader still show in the
    // counters.
    ++s.counters.requests;
    if (s.silent)
        return;
    const quint16 opcode = be16(data, 0);
    if (opcode == kRrq)
        return refuse(*node, from, fromPort, 4,
                      QStringLiteral("this boot loader takes writes only"));
    if (opcode != kWrq)
        return;
    // filename, mode, then option names and values, each ending in a zero.
    QList<QByteArray> fields = data.mid(2).split('\0');
    const bool terminated = data.endsWith('\0');
    fields.removeLast();  // after the last zero
    // Names and values come in pairs after the file name and mode, so the count must be even.
    // "fw.bin", "octet", "blksize", "1024", each with its zero, split into five parts; dropping
    // the empty last one leaves four.
    if (!terminated || fields.size() < 2 || fields.size() % 2 != 0)
        return refuse(*node, from, fromPort, 4, QStringLiteral("malformed write request"));
    if (fields[1].toLower() != "octet")
        return refuse(*node, from, fromPort, 0, QStringLiteral("octet (binary) mode only"));
    // Block 0 stands for the request itself. An error set for a later block is sent by data
    // instead.
    if (s.faults.errorCode >= 0 && s.faults.errorAtBlock == 0)
        return refuse(*node, from, fromPort, s.faults.errorCode, errorName(s.faults.errorCode));
    using Options = TftpFaults::Options;
    // Only a request that carries options is refused; a plain one has just the file name and mode
    // and goes through.
    if (s.faults.options == Options::Refuse && fields.size() > 2)
        return refuse(*node, from, fromPort, 8, errorName(8));

    // The client sent its request again (its answer was lost): answer again.
    if (Transfer* t = s.transfer.get();
        t && t->peer == from && t->peerPort == fromPort && t->blocks == 0) {
        // Holds only while no block has been stored. After that, the same client asking again
        // starts a new transfer.
        send(*t, t->last, true);
        return;
    }
    // A new upload during the wait after a finished one keeps the node in its boot loader. If the
    // timer ran on, it would install the firmware and end the new transfer halfway.
    s.leave.stop();
    if (s.transfer)
        end(node->index(), QStringLiteral("replaced by a new write request"));

    static quint64 serial = 0;
    auto t = std::make_unique<Transfer>();
    t->id = ++serial;
    t->node = node;
    t->peer = from;
    t->peerPort = fromPort;
    t->name = QString::fromUtf8(fields[0]);
    // Port 0 lets the system pick a free port. That port is the transfer's identity in TFTP, and
    // binding to the node's address makes the answers come from the node.
    if (!t->socket->bind(QHostAddress(node->address()), 0)) {
        qWarning("nodesim: TFTP: cannot bind %s: %s", qPrintable(ipText(node->address())),
                 qPrintable(t->socket->errorString()));
        return;
    }
    QByteArray acknowledged;
    // Under any setting but Take the loop does not run, so nothing is acknowledged and the
    // transfer keeps blocks of 512 bytes. A request for 4 bytes is below the minimum and is passed
    // over in the same way.
    for (int i = 2; s.faults.options == Options::Take && i + 1 < fields.size(); i += 2) {
        if (fields[i].toLower() != "blksize")
            continue;  // RFC 2347: options the server does not know are left out
        bool ok = false;
        const int asked = fields[i + 1].toInt(&ok);
        if (!ok || asked < kMinBlockSize || asked > kMaxAskedBlockSize)
            continue;
        t->blockSize = std::min(asked, kMaxBlockSize);
        // Names the size taken, not the one asked for, since the client has to use the value in
        // the answer.
        acknowledged += "blksize" + QByteArray(1, '\0') + QByteArray::number(t->blockSize) + '\0';
    }
    // Taken before t is moved into the node's state, which empties t. The object itself stays
    // where it is on the heap, so the handlers can hold this reference.
    Transfer& transfer = *t;
    t->resend.setSingleShot(true);
    t->resend.setInterval(kResendMs);
    connect(&t->resend, &QTimer::timeout, this, [this, &transfer] { timeout(transfer); });
    connect(t->socket.get(), &QUdpSocket::readyRead, this,
            [this, &transfer] { readTransfer(transfer); });
    s.transfer = std::move(t);
    ++s.counters.transfers;
    s.lastResult =
        QStringLiteral("receiving %1 from %2").arg(transfer.name, endpoint(from, fromPort));
    // Either packet invites block 1: acknowledgement 0 for a plain request, the option
    // acknowledgement when a block size was agreed.
    send(transfer, acknowledged.isEmpty() ? opcodePacket(kAck, 0) : oackPacket(acknowledged), true);
}

// data and end can drop the transfer in the middle of the loop, so each round first checks by id
// that the node still holds it. The object remains readable until then because end puts off its
// deletion.
void TftpServer::readTransfer(Transfer& t) {
    NodeState& s = state(*t.node);
    const quint64 id = t.id;
    const auto alive = [&] { return s.transfer && s.transfer->id == id; };
    while (alive() && t.socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = t.socket->receiveDatagram(kMaxDatagram);
        // Four bytes hold the opcode and the block or error number; anything shorter cannot be
        // interpreted.
        if (!d.isValid() || d.data().size() < 4)
            continue;
        if (d.senderAddress() != t.peer || quint16(d.senderPort()) != t.peerPort) {
            // RFC 1350: a stranger is told, the transfer goes on.
            t.socket->writeDatagram(errorPacket(5, errorName(5)), d.senderAddress(),
                                    quint16(d.senderPort()));
            continue;
        }
        // Datagrams are still taken off the socket but get no answer, as from a hung device.
        if (s.silent)
            continue;
        const quint16 opcode = be16(d.data(), 0);
        if (opcode == kData) {
            data(t, be16(d.data(), 2), d.data().mid(4));
        } else if (opcode == kError) {
            end(t.node->index(),
                QStringLiteral("the client ended it: %1 %2")
                    .arg(be16(d.data(), 2))
                    .arg(QString::fromUtf8(text(d.data(), 4, int(d.data().size()) - 4))));
        }
    }
}

// The order of the checks matters. A lost block must vanish before anything else sees it, a repeat
// must be answered even when the transfer is done, and the error and size checks apply only to the
// block that is due.
void TftpServer::data(Transfer& t, quint16 block, const QByteArray& payload) {
    NodeState& s = state(*t.node);
    // The chosen block is lost once; the flag lets the client's second attempt through.
    const bool chosen = int(block) == s.faults.loseBlock && !t.chosenBlockLost;
    if (chosen || chance(s.faults.blockLoss)) {
        t.chosenBlockLost = t.chosenBlockLost || chosen;
        ++s.counters.blocksLost;
        return;
    }
    // The acknowledgement of the block before was lost: the client sends it again.
    if (block == quint16(t.expected - 1)) {
        ++s.counters.duplicates;
        send(t, opcodePacket(kAck, block), true);
        return;
    }
    // TFTP sends one block at a time, so a number that is not due gets no answer.
    if (t.done || block != t.expected)
        return;
    // The error goes out with the acknowledgement flag off, which exempts it from the
    // acknowledgement losses, and the transfer ends without a resend.
    if (s.faults.errorCode >= 0 && int(block) == s.faults.errorAtBlock) {
        send(t, errorPacket(s.faults.errorCode, errorName(s.faults.errorCode)), false);
        ++s.counters.errors;
        return end(
            t.node->index(),
            QStringLiteral("answered block %1 with error %2").arg(block).arg(s.faults.errorCode));
    }
    if (payload.size() > t.blockSize) {
        send(t, errorPacket(4, QStringLiteral("block larger than agreed")), false);
        return end(t.node->index(), QStringLiteral("block %1 too large").arg(block));
    }
    // Tested before the block is added, so the image does not grow past kCapacity; one of exactly
    // that size is accepted.
    if (t.received.size() + payload.size() > kCapacity) {
        send(t, errorPacket(3, errorName(3)), false);
        return end(t.node->index(), QStringLiteral("image larger than %1 bytes").arg(kCapacity));
    }
    t.received += payload;
    ++t.blocks;
    ++t.expected;
    // The count covers one stretch of silence only, so a slow but steady client is not given up.
    t.resends = 0;
    ++s.counters.blocks;
    send(t, opcodePacket(kAck, block), true);
    // The block that reaches the limit is still stored and acknowledged. Returning here skips
    // complete, so if it was also the last block, no image is kept and the node stays in its boot
    // loader.
    if (s.faults.stopAfter >= 0 && t.blocks >= s.faults.stopAfter) {
        s.silent = true;  // a boot loader that hangs: nothing more, polls neither
        t.resend.stop();
        s.lastResult = QStringLiteral("stopped answering after %1 blocks").arg(t.blocks);
        return;
    }
    // A block shorter than agreed ends the file. At 512 bytes, an image of 1300 comes as 512, 512
    // and 276; one of 1024 needs an empty third block to show its end.
    if (payload.size() < t.blockSize)
        complete(t);
}

// Copies the image into the node's state, where it outlives the transfer. Any resend timer started
// by the last acknowledgement is stopped, as the client has nothing more to send.
void TftpServer::complete(Transfer& t) {
    NodeState& s = state(*t.node);
    t.done = true;
    t.resend.stop();
    s.hasImage = true;
    s.image = t.received;
    s.imageName = t.name;
    s.imageBlockSize = t.blockSize;
    s.lastResult = QStringLiteral("received %1 (%2 bytes)").arg(t.name).arg(t.received.size());
    // The transfer stays to acknowledge a repeated last block until then.
    s.leave.start();
}

void TftpServer::timeout(Transfer& t) {
    NodeState& s = state(*t.node);
    // Still needed although complete stops the timer: acknowledging a repeated last block goes
    // through send, which starts it again.
    if (t.done || s.silent)
        return;
    // The last packet goes out again up to kGiveUpResends times in a row; the timeout after that
    // ends the transfer.
    if (++t.resends > kGiveUpResends)
        return end(t.node->index(), QStringLiteral("given up: the client was silent for %1 s")
                                        .arg(kResendMs * kGiveUpResends / 1000));
    ++s.counters.resent;
    send(t, t.last, t.lastIsAcknowledgement);
}

// The packet is remembered and the timer started before a loss is decided, so a lost packet goes
// out again just as one lost on a real network would.
void TftpServer::send(Transfer& t, const QByteArray& packet, bool acknowledgement) {
    NodeState& s = state(*t.node);
    t.last = packet;
    t.lastIsAcknowledgement = acknowledgement;
    t.resend.start();
    // tftpLoseAck matches plain acknowledgements only and takes effect once, so the resend gets
    // through. Random loss also covers the option acknowledgement and is drawn anew at each
    // attempt.
    const bool chosen = acknowledgement && be16(packet, 0) == kAck && !t.chosenAckLost &&
                        int(be16(packet, 2)) == s.faults.loseAck;
    if (chosen || (acknowledgement && chance(s.faults.ackLoss))) {
        t.chosenAckLost = t.chosenAckLost || chosen;
        ++s.counters.acksLost;
        return;
    }
    // A failed send is only logged; the running timer brings the next attempt.
    if (t.socket->writeDatagram(packet, t.peer, t.peerPort) < 0)
        qWarning("nodesim: TFTP: send to %s failed: %s", qPrintable(endpoint(t.peer, t.peerPort)),
                 qPrintable(t.socket->errorString()));
}

// Answers from a short-lived socket on the node's address and creates no transfer, so the error is
// sent once. A transfer already running for the node goes on.
void TftpServer::refuse(Node& node, const QHostAddress& to, quint16 port, int code,
                        const QString& text) {
    NodeState& s = state(node);
    ++s.counters.errors;
    s.lastResult = QStringLiteral("refused the request from %1: %2 %3")
                       .arg(endpoint(to, port))
                       .arg(code)
                       .arg(text);
    QUdpSocket socket;
    if (socket.bind(QHostAddress(node.address()), 0))
        socket.writeDatagram(errorPacket(code, text), to, port);
}

// Ends the node's transfer, if there is one, and records why. The image, faults and counters stay.
void TftpServer::end(int node, const QString& result) {
    NodeState& s = m_nodes.at(node);
    s.lastResult = result;
    if (!s.transfer)
        return;
    // Not deleted here: this may run inside the transfer's own socket or timer.
    Transfer* gone = s.transfer.release();
    // Stopping the timer and closing the socket keeps further events away from the object until
    // the event loop deletes it.
    gone->resend.stop();
    gone->socket->close();
    QTimer::singleShot(0, this, [gone] { delete gone; });
}

// Tests the prefix alone, so a misspelt TFTP key also counts as one and gets the list of valid
// keys from set.
bool TftpServer::isKey(const QString& key) { return key.startsWith(QLatin1String("tftp")); }

// Each value is checked before it is stored, so a refused one leaves the faults as they were. A
// missing value reads as an empty text, which fails the checks. For block numbers, the error code
// and the stop count, "off" is held as -1.
bool TftpServer::set(Node& node, const QString& key, const QStringList& values, QString* error) {
    TftpFaults& f = state(node).faults;
    const QString first = values.value(0);
    const bool off = first == QLatin1String("off");
    bool ok = false;
    if (key == QLatin1String("tftpBlockLoss") || key == QLatin1String("tftpAckLoss")) {
        // "off" is no number and is refused here; 0 turns a loss off.
        const double p = first.toDouble(&ok);
        if (!ok || p < 0.0 || p > 1.0) {
            *error = QStringLiteral("%1 takes a number from 0 to 1").arg(key);
            return false;
        }
        (key == QLatin1String("tftpBlockLoss") ? f.blockLoss : f.ackLoss) = p;
    } else if (key == QLatin1String("tftpLoseBlock") || key == QLatin1String("tftpLoseAck")) {
        const int block = first.toInt(&ok);
        if (!off && (!ok || block < 1 || block > 65535)) {
            *error = QStringLiteral("%1 takes a block 1 to 65535, or off").arg(key);
            return false;
        }
        (key == QLatin1String("tftpLoseBlock") ? f.loseBlock : f.loseAck) = off ? -1 : block;
    } else if (key == QLatin1String("tftpError")) {
        const int code = first.toInt(&ok);
        bool blockOk = true;
        // The block is optional: "3 2" answers block 2 with error 3, while "3" alone answers the
        // request itself with it.
        const int block = values.size() > 1 ? values[1].toInt(&blockOk) : 0;
        if (!off && (!ok || code < 0 || code > 8 || !blockOk || block < 0 || block > 65535)) {
            *error = QStringLiteral(
                "tftpError takes a code 0 to 8 and a block 0 to 65535 (0: the request), or off");
            return false;
        }
        f.errorCode = off ? -1 : code;
        f.errorAtBlock = off ? 0 : block;
    } else if (key == QLatin1String("tftpStopAfter")) {
        const int blocks = first.toInt(&ok);
        if (!off && (!ok || blocks < 0)) {
            *error = QStringLiteral("tftpStopAfter takes a number of blocks, or off");
            return false;
        }
        f.stopAfter = off ? -1 : blocks;
    } else if (key == QLatin1String("tftpOptions")) {
        using Options = TftpFaults::Options;
        if (first == QLatin1String("on")) {
            f.options = Options::Take;
        } else if (off) {
            f.options = Options::Ignore;
        } else if (first == QLatin1String("refuse")) {
            f.options = Options::Refuse;
        } else {
            *error = QStringLiteral("tftpOptions takes on, off or refuse");
            return false;
        }
    } else {
        *error =
            QStringLiteral("unknown key \"%1\"; TFTP keys: tftpBlockLoss, tftpAckLoss, "
                           "tftpLoseBlock, tftpLoseAck, tftpError, tftpStopAfter, tftpOptions")
                .arg(key);
        return false;
    }
    return true;
}

void TftpServer::reset(Node& node) {
    const auto it = m_nodes.find(node.index());
    if (it == m_nodes.end())
        return;
    // Must come before the erase. end looks the entry up and puts off deleting the transfer,
    // whereas erasing first would destroy a live transfer on the spot and leave end without an
    // entry.
    end(node.index(), {});
    m_nodes.erase(it);
}

// Does not use state, which would add an entry for a node that was merely looked at; a fresh
// NodeState supplies the defaults instead.
QJsonObject TftpServer::dump(const Node& node) const {
    const auto it = m_nodes.find(node.index());
    const NodeState fresh;  // a node the server has not met
    const NodeState& s = it == m_nodes.end() ? fresh : it->second;
    // Stays a JSON null when no image is complete, which sets it apart from an image of zero
    // bytes. The transfer below is null in the same way when none is held.
    QJsonValue image;
    if (s.hasImage)
        image = QJsonObject{
            {"name", s.imageName},
            {"size", qint64(s.image.size())},
            {"sha256", QString::fromLatin1(
                           QCryptographicHash::hash(s.image, QCryptographicHash::Sha256).toHex())},
            {"blockSize", s.imageBlockSize}};
    QJsonValue transfer;
    if (const Transfer* t = s.transfer.get())
        transfer = QJsonObject{{"peer", endpoint(t->peer, t->peerPort)},
                               {"name", t->name},
                               {"blockSize", t->blockSize},
                               {"received", qint64(t->received.size())},
                               {"blocks", t->blocks},
                               {"complete", t->done}};
    // Faults held as -1 are written as null. An error appears as a pair, so code 3 at block 2
    // gives [3, 2].
    const TftpFaults& f = s.faults;
    const auto& c = s.counters;
    return QJsonObject{
        {"image", image},
        {"transfer", transfer},
        {"leaving", s.leave.isActive()},
        {"silent", s.silent},
        {"lastResult", s.lastResult},
        {"faults",
         QJsonObject{
             {"blockLoss", f.blockLoss},
             {"ackLoss", f.ackLoss},
             {"loseBlock", f.loseBlock < 0 ? QJsonValue() : QJsonValue(f.loseBlock)},
             {"loseAck", f.loseAck < 0 ? QJsonValue() : QJsonValue(f.loseAck)},
             {"error", f.errorCode < 0 ? QJsonValue() : QJsonArray{f.errorCode, f.errorAtBlock}},
             {"stopAfter", f.stopAfter < 0 ? QJsonValue() : QJsonValue(f.stopAfter)},
             {"options", optionsText(f.options)}}},
        {"counters", QJsonObject{{"requests", c.requests},
                                 {"transfers", c.transfers},
                                 {"blocks", c.blocks},
                                 {"duplicates", c.duplicates},
                                 {"blocksLost", c.blocksLost},
                                 {"acksLost", c.acksLost},
                                 {"resent", c.resent},
                                 {"errors", c.errors}}},
    };
}

}  // namespace zeph::nodesim
