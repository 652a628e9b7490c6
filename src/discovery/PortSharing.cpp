/*
 * Works out which other processes hold a UDP socket on a given port, and which listed nodes leave
 * polls unanswered though datagrams from them still arrive, and words both for one status line.
 * otherHolders() reads the kernel tables through tableSockets() and boundTo(), takes out this
 * process's own sockets by inode, and has lookUp() match the rest to the descriptor links of the
 * processes. TakenReplies gathers addresses in heard() and judges them in pollSent(), which must
 * come after the node list's own pollSent() because it reads the offline state set there.
 */
#include "PortSharing.h"

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "NodeList.h"
#include "QtText.h"

namespace zeph::discovery {

namespace {

namespace fs = std::filesystem;

// The tables' columns: "sl local_address rem_address st tx_queue:rx_queue
// tr:tm->when retrnsmt uid timeout inode …"; a local address is 8 (IPv4) or
// 32 (IPv6) hex digits, a colon and the port as 4 hex digits.
constexpr int kLocalColumn = 1;
constexpr int kUidColumn = 7;
constexpr int kInodeColumn = 9;

// A file that can't be opened reads as empty, so a missing table counts as one without sockets and
// a process that has just ended as one without a name.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();  // procfs sizes read as 0: readAll reads to the end
}

// ASCII digits only, and at least one: QChar::isDigit() would also let digits of other scripts
// through.
bool allDigits(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// True for empty text too, so callers test the length first.
bool isHex(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

// "socket:[123]" → 123; 0 for any other link.
std::uint64_t socketInode(const std::string& link) {
    const std::string prefix = "socket:[";
    // At least ten characters are needed: the eight of the prefix, one digit and the bracket. This
    // also keeps the length given to substr() below from going under zero.
    if (link.size() <= prefix.size() + 1 || link.compare(0, prefix.size(), prefix) != 0 ||
        link.back() != ']')
        return 0;
    const QString digits =
        QString::fromStdString(link.substr(prefix.size(), link.size() - prefix.size() - 1));
    // A number too big for 64 bits converts to 0 as well, which socketInodes() takes as no socket.
    return allDigits(digits) ? digits.toULongLong() : 0;
}

fs::path pathOf(const QString& path) { return fs::path(path.toStdString()); }

// "a", "a and b", "a, b and c", "a, b, c and 2 more".
QString listed(const QStringList& names, int more) {
    const QString comma = QStringLiteral(", ");
    if (more > 0) return QStringLiteral("%1 and %2 more").arg(names.join(comma)).arg(more);
    // value(0) gives an empty string for an empty list, where last() below would need an entry.
    if (names.size() < 2) return names.value(0);
    return QStringLiteral("%1 and %2").arg(names.mid(0, names.size() - 1).join(comma),
                                           names.last());
}

QString holderName(const PortSharing::Holder& holder) {
    if (holder.pid <= 0)
        return QStringLiteral("another program (socket owned by user %1)").arg(holder.uid);
    return QStringLiteral("%1 (PID %2)")
        .arg(holder.program.isEmpty() ? QStringLiteral("a program") : holder.program)
        .arg(holder.pid);
}

}  // namespace

PortSharing::PortSharing(QString procRoot) : m_root(std::move(procRoot)) {}

QString PortSharing::systemRoot() {
#ifdef __linux__
    return QStringLiteral("/proc");
#else
    return {};
#endif
}

std::vector<PortSharing::TableSocket> PortSharing::boundTo(QStringView table, std::uint16_t port) {
    std::vector<TableSocket> sockets;
    for (QStringView line : table.split(u'\n')) {
        const QList<QStringView> columns = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        // A socket's line starts with its slot number and a colon, such as "12:". The column count
        // is tested first, as the indexing from here on relies on it.
        if (columns.size() <= kInodeColumn || !columns[0].endsWith(u':') ||
            !allDigits(columns[0].chopped(1)))
            continue;  // the heading, or not a socket's line
        const QStringView local = columns[kLocalColumn];
        // Without a colon this is -1 and the two slices below mean nothing; the colon < 0 test
        // drops the line before they are used.
        const qsizetype colon = local.indexOf(u':');
        const QStringView address = local.left(colon);
        const QStringView localPort = local.mid(colon + 1);
        if (colon < 0 || (address.size() != 8 && address.size() != 32) || !isHex(address) ||
            localPort.size() != 4 || !isHex(localPort) || !allDigits(columns[kUidColumn]) ||
            !allDigits(columns[kInodeColumn]))
            continue;
        // The port is in hex, high digit first: "1936" is 1*4096 + 9*256 + 3*16 + 6 = 6454. Four
        // digits fit 16 bits, so the conversion needs no check.
        if (localPort.toUShort(nullptr, 16) != port) continue;
        bool uidOk = false;
        bool inodeOk = false;
        TableSocket socket{columns[kInodeColumn].toULongLong(&inodeOk),
                           columns[kUidColumn].toUInt(&uidOk), address.size() == 32};
        // Columns of digits can still be too large for their types; such a line is dropped rather
        // than kept with a 0.
        if (uidOk && inodeOk) sockets.push_back(socket);
    }
    return sockets;
}

std::vector<PortSharing::TableSocket> PortSharing::tableSockets(std::uint16_t port) const {
    std::vector<TableSocket> sockets;
    for (const char* table : {"/net/udp", "/net/udp6"}) {
        const QString text = QString::fromLatin1(readBytes(m_root + QLatin1String(table)));
        const std::vector<TableSocket> bound = boundTo(text, port);
        sockets.insert(sockets.end(), bound.begin(), bound.end());
    }
    return sockets;
}

QSet<std::uint64_t> PortSharing::socketInodes(const QString& processDir) const {
    QSet<std::uint64_t> inodes;
    std::error_code error;
    for (fs::directory_iterator fd(pathOf(processDir + QStringLiteral("/fd")), error), end;
         !error && fd != end; fd.increment(error)) {
        // Kept apart from error, which ends the loop: a descriptor closed during the walk loses
        // only its own link. A directory that may not be opened gives an empty set.
        std::error_code linkError;
        const fs::path target = fs::read_symlink(fd->path(), linkError);
        const std::uint64_t inode = linkError ? 0 : socketInode(target.string());
        if (inode != 0) inodes.insert(inode);
    }
    return inodes;
}

QList<PortSharing::Holder> PortSharing::otherHolders(std::uint16_t port) {
    if (m_root.isEmpty()) return {};
    std::vector<TableSocket> sockets = tableSockets(port);
    if (sockets.empty()) return {};
    const QSet<std::uint64_t> own = socketInodes(m_root + QStringLiteral("/self"));
    const auto isOwn = [&own](const TableSocket& s) { return own.contains(s.inode); };
    if (std::none_of(sockets.begin(), sockets.end(), isOwn)) return {};
    sockets.erase(std::remove_if(sockets.begin(), sockets.end(), isOwn), sockets.end());
    // Sorted so that the same sockets listed in another order compare equal to m_looked; otherwise
    // the descriptors of every process would be walked again.
    std::sort(sockets.begin(), sockets.end(),
              [](const TableSocket& a, const TableSocket& b) { return a.inode < b.inode; });
    if (sockets != m_looked) {
        m_holders = lookUp(sockets);
        m_looked = std::move(sockets);
    }
    return m_holders;
}

QList<PortSharing::Holder> PortSharing::lookUp(const std::vector<TableSocket>& sockets) const {
    QSet<std::uint64_t> wanted;
    for (const TableSocket& s : sockets) wanted.insert(s.inode);
    QList<Holder> holders;
    QSet<std::uint64_t> found;
    std::error_code error;
    for (fs::directory_iterator entry(pathOf(m_root), error), end; !error && entry != end;
         entry.increment(error)) {
        const QString pid = QString::fromStdString(entry->path().filename().string());
        if (!allDigits(pid)) continue;
        // The intersection drops the process's unrelated sockets. A socket shared by two
        // processes, as after a fork, is found in both and gives a holder for each.
        const QSet<std::uint64_t> held = socketInodes(m_root + u'/' + pid) & wanted;
        if (held.isEmpty()) continue;
        found |= held;
        const QString comm =
            QString::fromUtf8(readBytes(m_root + u'/' + pid + QStringLiteral("/comm"))).trimmed();
        Holder holder{pid.toLongLong(), shownText(comm), 0, false};
        for (const TableSocket& s : sockets) {
            if (!held.contains(s.inode)) continue;
            // With several sockets the uid of the last one stays; holderName() shows it only for
            // holders without a process.
            holder.uid = s.uid;
            holder.ipv4 = holder.ipv4 || !s.ipv6;
        }
        holders.append(holder);
    }
    // Directory order isn't fixed, so holders are put in PID order. Those without a process are
    // appended after this and come last, so statusText() names them only if places are left.
    std::sort(holders.begin(), holders.end(),
              [](const Holder& a, const Holder& b) { return a.pid < b.pid; });
    // Sockets of processes this user may not look into: by their owners.
    for (const TableSocket& s : sockets) {
        if (found.contains(s.inode)) continue;
        // One holder stands for all unfound sockets of a user: two sockets of user 0, one from
        // each table, become a single entry with ipv4 true.
        const auto owner = std::find_if(holders.begin(), holders.end(), [&s](const Holder& h) {
            return h.pid == 0 && h.uid == s.uid;
        });
        if (owner == holders.end()) {
            holders.append({0, {}, s.uid, !s.ipv6});
        } else {
            owner->ipv4 = owner->ipv4 || !s.ipv6;
        }
    }
    return holders;
}

QString PortSharing::statusText(const QList<Holder>& holders, std::uint16_t port,
                                const QString& takenReplies) {
    // "a and b also listen on UDP 6454" and whether it names one, of one kind of holder.
    const auto sharing = [&holders, port](bool ipv4, bool& one) {
        QList<Holder> kind;
        std::copy_if(holders.begin(), holders.end(), std::back_inserter(kind),
                     [ipv4](const Holder& h) { return h.ipv4 == ipv4; });
        QStringList names;
        // With five holders of a kind this names three, and the size difference below makes
        // listed() add "and 2 more".
        for (const Holder& holder : kind.mid(0, kMaxNamed)) names << holderName(holder);
        one = kind.size() == 1;
        if (kind.isEmpty()) return QString();
        return QStringLiteral("%1 also %2 on UDP %3%4")
            .arg(listed(names, static_cast<int>(kind.size() - names.size())),
                 one ? QStringLiteral("listens") : QStringLiteral("listen"))
            .arg(port)
            .arg(ipv4 ? QString() : QStringLiteral(" (IPv6)"));
    };
    bool oneIpv4 = false;
    bool oneIpv6 = false;
    QString ipv4 = sharing(true, oneIpv4);
    QString ipv6 = sharing(false, oneIpv6);
    if (!ipv6.isEmpty()) {
        ipv6 += QStringLiteral(": node replies meant for %1 may come to this program")
                    .arg(oneIpv6 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    QStringList parts;
    // Replies known to be taken replace the guess that they may go to the IPv4 holders; the loop
    // below still lists those holders, without that ending.
    if (!takenReplies.isEmpty()) {
        parts << QStringLiteral("Replies are being taken by another program: ") + takenReplies;
    } else if (!ipv4.isEmpty()) {
        ipv4 += QStringLiteral(": node replies may go to %1")
                    .arg(oneIpv4 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    for (const QString& part : {ipv4, ipv6}) {
        if (!part.isEmpty()) parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

// ---- TakenReplies ----------------------------------------------------------------

void TakenReplies::heard(const QString& sourceHost) {
    // Only listed addresses are kept, so datagrams from other hosts don't make the set grow.
    if (m_nodes.indexOf(sourceHost) >= 0) m_heard.insert(sourceHost);
}

void TakenReplies::pollSent() {
    QSet<QString> taken;
    for (int row = 0; row < m_nodes.size(); ++row) {
        if (!m_nodes.isOffline(row)) continue;
        const QString ip = qs(m_nodes.at(row)->GetIPAddress());
        // Being heard in one interval is enough to join; after that the address stays even if
        // nothing more arrives, until its row is online again or gone.
        if (m_heard.contains(ip) || m_taken.contains(ip)) taken.insert(ip);
    }
    // Replaced only after the loop, which still reads the old set. Clearing m_heard then starts a
    // new interval, so a datagram counts only at the next poll.
    m_taken = std::move(taken);
    m_heard.clear();
}

void TakenReplies::clear() {
    m_heard.clear();
    m_taken.clear();
}

QString TakenReplies::describe() const {
    if (m_taken.isEmpty()) return {};
    if (m_taken.size() > 1) {
        return QStringLiteral("%1 nodes stopped answering while their broadcasts still arrive")
            .arg(m_taken.size());
    }
    const QString ip = *m_taken.begin();
    // m_taken changes only at a poll or in clear(), so the row may have left the list since; the
    // bare address is used when there is no node.
    const protocol::ArtNetNode* node = m_nodes.at(m_nodes.indexOf(ip));
    return QStringLiteral("%1 stopped answering while its broadcasts still arrive")
        .arg(node ? nodeName(*node) : ip);
}

}  // namespace zeph::discovery
