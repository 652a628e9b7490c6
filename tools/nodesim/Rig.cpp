#include "Rig.h"

#include "FixtureConfig.h"
#include "Wire.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>

namespace zeph::nodesim {

using namespace wire;

namespace {
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
// Bounds a blocking wait: while ensureLocalAddress waits for the command, this thread's event loop
// neither receives nor sends.
constexpr int kIpCommandTimeoutMs = 5000;

// Sends from `from`, which must be one of this host's addresses. The source
// of the routing lookup is IP_PKTINFO's ipi_spec_dst (ip(7)); Qt's
// QNetworkDatagram::setSender fills ipi_addr instead, which Linux ignores.
bool sendFrom(int fd, const QByteArray& data, quint32 from, quint32 to, quint16 port, QString* error) {
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_addr.s_addr = htonl(to);
    dest.sin_port = htons(port);
    // iovec has no const form; sendmsg only reads through the pointer, so the shared QByteArray
    // data stays unchanged.
    iovec iov{const_cast<char*>(data.constData()), size_t(data.size())};
    // CMSG_FIRSTHDR hands out a cmsghdr inside this buffer, hence the alignment. The zero fill
    // also covers the padding that CMSG_SPACE adds.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr msg{};
    msg.msg_name = &dest;
    msg.msg_namelen = sizeof dest;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = htonl(from);
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    // With MSG_DONTWAIT a full send buffer comes back as an error instead of stalling the event
    // loop. sendDue counts that datagram as a send error and does not try it again.
    if (::sendmsg(fd, &msg, MSG_DONTWAIT) >= 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
}  // namespace

Rig::Rig(RigConfig config, QByteArray guard, RigOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_guard(std::move(guard)),
      m_tftp([this](quint32 address) { return m_byAddress.value(address); }, m_options.seed),
      m_random(m_options.seed) {
    for (int i = 0; i < int(config.nodes.size()); ++i)
        m_nodes.push_back(std::make_unique<Node>(i, std::move(config.nodes[i])));
    m_epochs.assign(m_nodes.size(), 0);
    m_indexedAt.assign(m_nodes.size(), IndexKeys{});
    for (auto& n : m_nodes)
        index(*n);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Rig::sendDue);
    connect(&m_socket, &QUdpSocket::readyRead, this, &Rig::readPending);
    m_clock.start();
}

Rig::~Rig() = default;

bool Rig::start(QString* error) {
    if (!m_socket.bind(m_options.bindAddress, m_options.port,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        *error = QStringLiteral("cannot bind %1:%2: %3")
                     .arg(m_options.bindAddress.toString())
                     .arg(m_options.port)
                     .arg(m_socket.errorString());
        return false;
    }
    // Ignored before bind; the kernel caps it at net.core.rmem_max / wmem_max.
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSocketBufferBytes);
    m_socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSocketBufferBytes);
    readLocalAddresses();
    QString why;
    if (m_options.tftpPort != 0 && !m_tftp.start(m_options.bindAddress, m_options.tftpPort, &why))
        qWarning("nodesim: no TFTP server for the boot loaders: %s", qPrintable(why));
    return true;
}

void Rig::readLocalAddresses() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            m_localAddresses.insert(a.toIPv4Address());
}

// Pairs the monotonic uptime, the same clock that the send queue uses, with wall-clock seconds. A
// change of the system time therefore does not shift due times.
NodeEnv Rig::env() const {
    return NodeEnv{m_clock.elapsed(), QDateTime::currentSecsSinceEpoch(), m_guard};
}

// Notes the keys it files the node under, because the node's own address may differ by the time it
// is taken out. A node that is already filed must go through unindex first, or it stays reachable
// under its old keys too.
void Rig::index(Node& node) {
    const IndexKeys keys{node.address(), node.directedBroadcast()};
    m_indexedAt[node.index()] = keys;
    m_byAddress[keys.address].push_back(&node);
    m_byBroadcast[keys.broadcast].push_back(&node);
}

// Works from the recorded keys, not from the node, so it can be called after the node has changed
// its address or mask.
void Rig::unindex(Node& node) {
    const IndexKeys keys = m_indexedAt[node.index()];
    auto drop = [&](QHash<quint32, std::vector<Node*>>& map, quint32 key) {
        auto& list = map[key];
        list.erase(std::remove(list.begin(), list.end(), &node), list.end());
        // Dropping emptied lists keeps the maps from collecting addresses that nodes have left.
        if (list.empty())
            map.remove(key);
    };
    drop(m_byAddress, keys.address);
    drop(m_byBroadcast, keys.broadcast);
}

void Rig::readPending() {
    // Drains the socket completely: QUdpSocket does not signal readyRead again while datagrams
    // from the last signal are still unread.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket.receiveDatagram();
        if (d.isValid())
            dispatch(d);
    }
}

// Picks the receivers by destination address. One NodeEnv is taken per datagram, so the nodes that
// share a broadcast see the same time.
void Rig::dispatch(const QNetworkDatagram& datagram) {
    ++m_counters.received;
    const QByteArray data = datagram.data();
    const auto opCode = opCodeOf(data);
    if (!opCode) {
        ++m_counters.notArtNet;
        return;
    }
    Datagram d{data, datagram.senderAddress(), quint16(datagram.senderPort()), datagram.destinationAddress()};
    const NodeEnv e = env();
    bool isIpv4 = false;
    const quint32 to = d.to.toIPv4Address(&isIpv4);
    // The limited broadcast reaches the whole rig, and so does a datagram whose destination is
    // unknown or not IPv4. This loop needs no copy of the list, as moving a node changes the maps
    // but not m_nodes.
    if (!isIpv4 || to == 0xFFFFFFFFu) {
        for (auto& n : m_nodes)
            deliver(*n, d, *opCode, e);
        return;
    }
    // Copies: a node that moves while handling changes the index.
    std::vector<Node*> targets = m_byAddress.value(to);
    // One value can be the address of one node and the broadcast of another, and both then get the
    // datagram. The search keeps a node found in both maps from handling it twice.
    for (Node* n : m_byBroadcast.value(to))
        if (std::find(targets.begin(), targets.end(), n) == targets.end())
            targets.push_back(n);
    if (targets.empty())
        ++m_counters.unaddressed;
    for (Node* n : targets)
        deliver(*n, d, *opCode, e);
}

// Compares address and mask before and after handling, since either can change the broadcast key.
// Filing the node again and adding the new address to the host come before schedule, so that the
// answers can leave from the new address.
void Rig::deliver(Node& node, const Datagram& d, quint16 opCode, const NodeEnv& e) {
    const quint32 before = node.address();
    const quint32 maskBefore = node.mask();
    std::vector<Outgoing> outs = node.handle(d, opCode, e);
    if (node.address() != before || node.mask() != maskBefore) {
        unindex(node);
        index(node);
        ensureLocalAddress(node);
    }
    schedule(node, std::move(outs));
}

// Equal or reversed bounds give min without drawing a number; uniform_int_distribution requires
// min <= max.
int Rig::randomDelay(int min, int max) {
    return max <= min ? min : std::uniform_int_distribution<int>(min, max)(m_random);
}

void Rig::schedule(Node& node, std::vector<Outgoing> outs) {
    const Faults& f = node.faults();
    const qint64 now = m_clock.elapsed();
    const QHostAddress from(node.address());
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (Outgoing& o : outs) {
        const qint64 due = now + o.delayMs +
                           (o.pollReply ? randomDelay(f.pollDelayMinMs, f.pollDelayMaxMs)
                                        : randomDelay(f.replyDelayMinMs, f.replyDelayMaxMs));
        const quint64 epoch = m_epochs[node.index()];
        if (o.loss > 0.0 && chance(m_random) < o.loss) {
            ++m_counters.lost;
            continue;
        }
        if (f.garbage) {
            Outgoing bad = o;
            bad.data = garbage(o.data);
            ++m_counters.garbage;
            m_pending.emplace(due, Pending{node.index(), epoch, from, std::move(bad)});
        }
        for (int copy = 0; copy <= f.duplicates; ++copy) {
            if (f.loss > 0.0 && chance(m_random) < f.loss) {
                ++m_counters.lost;
                continue;
            }
            m_pending.emplace(due, Pending{node.index(), epoch, from, o});
        }
    }
    armTimer();
}

QByteArray Rig::garbage(const QByteArray& reply) {
    // Receivers do not check the packet ID of an ArtTrigger, so it gets no
    // broken-ID variants: every variant must be one a sound receiver drops.
    // A poll reply of 207 bytes or more is sound whatever its length (Art-Net
    // takes longer ones from later revisions): only a shorter one is not.
    // ArtTodData and ArtRdm carry their own lengths, so bytes after them are
    // taken as a later revision's too: they get the poll reply's variants.
    const auto op = opCodeOf(reply);
    const bool idChecked = op != kOpTrigger;
    const bool pollReply = op == kOpPollReply;
    const bool longerTaken = pollReply || op == kOpTodData || op == kOpRdm;
    const int variants = idChecked ? 7 : 5;
    QByteArray bad = reply;
    switch (m_garbageTurn++ % variants) {
    case 0: bad.truncate(pollReply ? NodeSpec::kMinReplyLength - 1 : bad.size() - 1); break;
    case 1:
        if (longerTaken)
            bad.truncate(kOpCodeAt + 2);  // the header's start and no more
        else
            bad.append(2, '\0');
        break;
    case 2: std::swap(bad[kOpCodeAt], bad[kOpCodeAt + 1]); break;  // OpCode high byte first
    case 3: bad.clear(); break;
    case 4: bad = QByteArray(1400, '\xFF'); break;
    case 5: bad[6] = 'T'; break;   // "Art-NeT"
    case 6: bad[7] = 'X'; break;   // no zero after "Art-Net"
    }
    return bad;
}

// Must run after each change to the front of the queue; it replaces the earlier timeout or stops
// the timer when nothing is queued.
void Rig::armTimer() {
    if (m_pending.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, m_pending.begin()->first - m_clock.elapsed());
    // A wait above one minute is cut to 60000 ms, which also keeps it within int. The early
    // wake-up finds nothing due in sendDue and arms the timer again.
    m_timer.start(int(std::min<qint64>(wait, 60000)));
}

// Sends everything due at the time of entry. An entry is moved out and erased before it is sent,
// so a failed send is counted and logged but not repeated.
void Rig::sendDue() {
    const qint64 now = m_clock.elapsed();
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        const Pending p = std::move(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
        // The node was reset after this answer was queued; it is dropped without touching the
        // counters.
        if (p.epoch != m_epochs[p.node])
            continue;
        QString error;
        if (!sendFrom(int(m_socket.socketDescriptor()), p.out.data, p.from.toIPv4Address(),
                      p.out.to.toIPv4Address(), p.out.port, &error)) {
            ++m_counters.sendErrors;
            qWarning("nodesim: send from %s to %s failed: %s", qPrintable(p.from.toString()),
                     qPrintable(p.out.to.toString()), qPrintable(error));
        } else {
            ++m_counters.sent;
        }
    }
    armTimer();
}

bool Rig::send(quint32 from, quint32 to, const QByteArray& data, QString* error) {
    // Read again on a miss: an address may have been added since.
    if (!m_localAddresses.contains(from))
        readLocalAddresses();
    if (!m_localAddresses.contains(from)) {
        *error = QStringLiteral("%1 is not an address of the rig's host").arg(ipText(from));
        return false;
    }
    QString why;
    if (!sendFrom(int(m_socket.socketDescriptor()), data, from, to, kArtNetPort, &why)) {
        *error = QStringLiteral("send from %1 to %2 failed: %3").arg(ipText(from), ipText(to), why);
        return false;
    }
    return true;
}

// Puts a moved node's address on the configured interface, without which the kernel would refuse
// it as a source address. Does nothing if no interface is named or the host already has the
// address.
void Rig::ensureLocalAddress(const Node& node) {
    const quint32 a = node.address();
    if (m_options.interfaceName.isEmpty() || m_localAddresses.contains(a))
        return;
    // A mask with gaps has no prefix length; /32 then adds the bare host address.
    const int prefix = prefixLength(node.mask()).value_or(32);
    QProcess ip;
    ip.start(QStringLiteral("ip"), {QStringLiteral("-4"), QStringLiteral("addr"), QStringLiteral("add"),
                                    QStringLiteral("%1/%2").arg(ipText(a)).arg(prefix),
                                    QStringLiteral("dev"), m_options.interfaceName});
    if (!ip.waitForFinished(kIpCommandTimeoutMs) || ip.exitCode() != 0) {
        qWarning("nodesim: cannot add %s to %s: %s", qPrintable(ipText(a)), qPrintable(m_options.interfaceName),
                 ip.readAllStandardError().trimmed().constData());
        return;
    }
    // Recorded only on success, so after a failure the next move to this address runs the command
    // again.
    m_localAddresses.insert(a);
}

// Tries the forms in a fixed order: everything, index, range, IPv4 address, MAC address. "12" is
// thus an index, and "3-7" selects five nodes.
std::vector<Node*> Rig::select(const QString& selector, QString* error) const {
    std::vector<Node*> out;
    if (selector.isEmpty() || selector == QLatin1String("*")) {
        for (const auto& n : m_nodes)
            out.push_back(n.get());
        return out;
    }
    bool isIndex = false;
    const int i = selector.toInt(&isIndex);
    static const QRegularExpression kRange(QStringLiteral("^(\\d+)-(\\d+)$"));
    const QRegularExpressionMatch range = kRange.match(selector);
    if (isIndex) {
        if (i >= 0 && i < nodeCount())
            out.push_back(m_nodes[i].get());
    } else if (range.hasMatch()) {
        // FIRST-LAST, both included and within the rig.
        const int first = range.captured(1).toInt();
        const int last = range.captured(2).toInt();
        // A range that reaches past the last node is refused as a whole, not cut to fit.
        if (first <= last && last < nodeCount())
            for (int n = first; n <= last; ++n)
                out.push_back(m_nodes[n].get());
    } else if (const auto ip = parseIp(selector)) {
        // Looks in the index, so it finds the nodes at their present address, which may differ
        // from the one in their rig file. Several nodes may share it.
        out = m_byAddress.value(*ip);
    } else if (const auto mac = parseMac(selector)) {
        for (const auto& n : m_nodes)
            if (n->spec().mac == *mac)
                out.push_back(n.get());
    }
    if (out.empty())
        *error = QStringLiteral("no node \"%1\"").arg(selector);
    return out;
}

QJsonObject Rig::dump(const QString& selector, QString* error) const {
    const auto nodes = select(selector, error);
    if (nodes.empty())
        return {};
    const NodeEnv e = env();
    QJsonArray list;
    for (const Node* n : nodes) {
        QJsonObject node = n->dump(e);
        node.insert(QStringLiteral("tftp"), m_tftp.dump(*n));
        list.append(node);
    }
    const Counters& c = m_counters;
    return QJsonObject{
        {"nodes", list},
        {"writeGuard", hex(m_guard)},
        {"uptimeMs", m_clock.elapsed()},
        {"pending", qint64(m_pending.size())},
        {"tftp", m_tftp.status()},
        {"counters", QJsonObject{{"received", c.received},
                                 {"notArtNet", c.notArtNet},
                                 {"unaddressed", c.unaddressed},
                                 {"sent", c.sent},
                                 {"lost", c.lost},
                                 {"garbage", c.garbage},
                                 {"sendErrors", c.sendErrors}}},
    };
}

bool Rig::reset(const QString& selector, QString* error) {
    const auto nodes = select(selector, error);
    for (Node* n : nodes) {
        ++m_epochs[n->index()];
        n->reset();
        m_tftp.reset(*n);
        unindex(*n);
        index(*n);
    }
    if (nodes.size() == m_nodes.size()) {
        m_pending.clear();
        m_counters = Counters{};
        m_addedFixtures = 0;
        armTimer();
    }
    return !nodes.empty();
}

bool Rig::set(const QString& selector, const QString& key, const QStringList& values, QString* error) {
    const auto nodes = select(selector, error);
    if (nodes.empty())
        return false;
    auto number = [&](int i, double min, double max) -> std::optional<double> {
        bool ok = false;
        const double v = i < values.size() ? values[i].toDouble(&ok) : 0.0;
        if (!ok || v < min || v > max) {
            *error = QStringLiteral("%1 takes a number from %2 to %3").arg(key).arg(min).arg(max);
            return std::nullopt;
        }
        return v;
    };
    auto onOff = [&]() -> std::optional<bool> {
        const QString v = values.value(0);
        if (v == QLatin1String("on") || v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("off") || v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        *error = QStringLiteral("%1 takes on or off").arg(key);
        return std::nullopt;
    };
    for (Node* n : nodes) {
        if (TftpServer::isKey(key)) {
            if (!m_tftp.set(*n, key, values, error))
                return false;
            continue;
        }
        Faults& f = n->faults();
        if (key == QLatin1String("pollDelay") || key == QLatin1String("replyDelay")) {
            const auto lo = number(0, 0, 600000);
            const auto hi = lo ? number(1, *lo, 600000) : std::nullopt;
            if (!hi)
                return false;
            (key == QLatin1String("pollDelay") ? f.pollDelayMinMs : f.replyDelayMinMs) = int(*lo);
            (key == QLatin1String("pollDelay") ? f.pollDelayMaxMs : f.replyDelayMaxMs) = int(*hi);
        } else if (key == QLatin1String("loss")) {
            const auto v = number(0, 0, 1);
            if (!v)
                return false;
            f.loss = *v;
        } else if (key == QLatin1String("duplicates")) {
            const auto v = number(0, 0, 100);
            if (!v)
                return false;
            f.duplicates = int(*v);
        } else if (key == QLatin1String("extraBinds")) {
            const auto v = number(0, 0, NodeSpec::kMaxExtraBinds);
            if (!v)
                return false;
            n->setExtraBinds(int(*v));
        } else if (key == QLatin1String("discoveryTime")) {
            const auto v = number(0, 0, 600000);
            if (!v)
                return false;
            f.discoveryMs = int(*v);
        } else if (key == QLatin1String("mac")) {
            const auto mac = parseMac(values.value(0));
            if (!mac) {
                *error = QStringLiteral("mac takes a MAC address");
                return false;
            }
            n->setMac(*mac);
        } else if (key == QLatin1String("fields")) {
            const auto g = generationFromName(values.value(0));
            const QJsonDocument json =
                QJsonDocument::fromJson(values.mid(1).join(QLatin1Char(' ')).toUtf8());
            if (!g || !json.isObject()) {
                *error = QStringLiteral(
                    "fields takes a generation (legacy, extended, pixel) and a JSON object");
                return false;
            }
            if (const QString e = n->setFields(*g, json.object()); !e.isEmpty()) {
                *error = e;
                return false;
            }
        } else if (key == QLatin1String("garbage")) {
            const auto v = onOff();
            if (!v)
                return false;
            f.garbage = *v;
        } else {
            auto outs = n->setIdentityText(key, values.join(QLatin1Char(' ')).toUtf8(), error);
            if (!error->isEmpty())
                return false;
            schedule(*n, std::move(outs));
        }
    }
    return true;
}

Fixture* Rig::findFixture(const QString& uidText, Node** node, QString* error) {
    const auto uid = rdm::Uid::parse(uidText);
    if (!uid) {
        *error = QStringLiteral("\"%1\" is no UID (MMMM:DDDDDDDD in hex digits)").arg(uidText);
        return nullptr;
    }
    for (auto& n : m_nodes) {
        if (Fixture* f = n->rdm().find(*uid)) {
            if (node)
                *node = n.get();
            return f;
        }
    }
    *error = QStringLiteral("no fixture %1").arg(uid->text());
    return nullptr;
}

bool Rig::setFixture(const QString& uid, const QString& key, const QStringList& values,
                     QString* error) {
    Fixture* f = findFixture(uid, nullptr, error);
    if (!f)
        return false;
    bool ok = false;
    const double v = values.size() == 1 ? values[0].toDouble(&ok) : 0.0;
    if (key == QLatin1String("late") && ok && v >= 0 && v <= 600000 && v == int(v)) {
        f->setLate(int(v));
        return true;
    }
    if (key == QLatin1String("loss") && ok && v >= 0 && v <= 1) {
        f->setLoss(v);
        return true;
    }
    if (key == QLatin1String("protect") && ok && (v == 0 || v == 1)) {
        f->setProtected(v == 1);
        return true;
    }
    if (key == QLatin1String("late"))
        *error = QStringLiteral("late takes milliseconds from 0 to 600000");
    else if (key == QLatin1String("loss"))
        *error = QStringLiteral("loss takes a share from 0 to 1");
    else if (key == QLatin1String("protect"))
        *error = QStringLiteral("protect takes 1 (on) or 0 (off)");
    else
        *error = QStringLiteral("unknown fixture key \"%1\"; keys: late, loss, protect").arg(key);
    return false;
}

bool Rig::removeFixture(const QString& uid, QString* error) {
    Node* node = nullptr;
    Fixture* f = findFixture(uid, &node, error);
    return f && node->rdm().remove(f->uid());
}

QString Rig::addFixture(const QString& selector, int port, const QString& json, QString* error) {
    const auto nodes = select(selector, error);
    if (nodes.size() != 1) {
        if (nodes.size() > 1)
            *error = QStringLiteral("\"%1\" selects %2 nodes; a fixture goes on one")
                         .arg(selector)
                         .arg(nodes.size());
        return {};
    }
    Node& node = *nodes[0];
    if (!node.answersRdm() || port < 1 || port > std::clamp(node.spec().ports, 0, 4)) {
        *error = node.answersRdm()
                     ? QStringLiteral("node %1 has no port %2").arg(node.index()).arg(port)
                     : QStringLiteral("node %1 answers no RDM").arg(node.index());
        return {};
    }
    std::set<rdm::Uid> used;
    for (const auto& n : m_nodes)
        for (const rdm::Uid& u : n->rdm().uids())
            used.insert(u);
    const int kind = m_addedFixtures;
    const QList<FixtureSpec> present = node.rdm().fixtureStates(port - 1);
    FixtureSpec spec = generatedFixture(kind, freeUid(kind, used), 512, nextFreeAddress(present));
    if (!json.isEmpty()) {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &pe);
        const rdm::Uid fallback = freeUid(0, used);
        const auto parsed =
            doc.isObject()
                ? fixtureFromJson(doc.object(), QStringLiteral("fixture"), fallback, error)
                : std::nullopt;
        if (!parsed) {
            if (error->isEmpty())
                *error = QStringLiteral("not a JSON object: %1").arg(pe.errorString());
            return {};
        }
        spec = *parsed;
    }
    if (used.count(spec.uid)) {
        *error = QStringLiteral("fixture UID %1 is used already").arg(spec.uid.text());
        return {};
    }
    if (!node.rdm().add(port - 1, spec, error))
        return {};
    if (json.isEmpty())
        ++m_addedFixtures;
    return spec.uid.text();
}

}  // namespace zeph::nodesim
