// Other programs on UDP 6454: the kernel's socket tables, the processes
// behind them in a proc file system laid out by the test, the status line's
// text, and nodes whose replies stop while their other datagrams arrive.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "DiscoveryFixture.h"
#include "discovery/PortSharing.h"

using zeph::discovery::NodeList;
using zeph::discovery::PortSharing;
using zeph::discovery::TakenReplies;
using Socket = PortSharing::TableSocket;
using Holder = PortSharing::Holder;

namespace zeph::discovery {
void PrintTo(const PortSharing::Holder& h, std::ostream* os) {
    *os << "{" << h.pid << ", \"" << h.program.toStdString() << "\", " << h.uid
        << (h.ipv4 ? ", IPv4}" : ", IPv6 only}");
}
}  // namespace zeph::discovery

namespace {

constexpr std::uint16_t kPort = 6454;  // 0x1936

const char* const kUdpHeading =
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
    "timeout inode ref pointer drops            \n";

// A table line: local address (hex, as the kernel writes it) and port, owner, inode.
QString udpLine(const char* local, int uid, std::uint64_t inode) {
    return QStringLiteral(" 5676: %1 00000000:0000 07 00000000:00000000 00:00000000 00000000 %2 "
                          "       0 %3 2 000000007ad55965 0        \n")
        .arg(QLatin1String(local))
        .arg(uid, 5)
        .arg(inode);
}

TEST(PortSharingTable, TakesTheSocketsOnThePortFromEitherTable) {
    const QString v6Any = "00000000000000000000000000000000:1936";
    const struct {
        const char* what;
        QString table;
        std::vector<Socket> bound;
    } cases[] = {
        {"IPv4, any address and one address",
         kUdpHeading + udpLine("00000000:1936", 1000, 147676) + udpLine("0100004D:1936", 0, 12) +
             udpLine("00000000:B576", 1000, 99) + udpLine("0100007F:0035", 0, 98),
         {{147676, 1000}, {12, 0}}},
        {"IPv6 dual stack and loopback",
         kUdpHeading + udpLine(qPrintable(v6Any), 115, 5000) +
             udpLine("00000000000000000000000001000000:1936", 115, 5001),
         {{5000, 115, true}, {5001, 115, true}}},
        {"lower-case hex", udpLine("00000000:1936", 7, 1).toLower(), {{1, 7}}},
        {"malformed lines",
         QStringLiteral("garbage\n 1: 00000000:1936\n") +                            // short
             udpLine("00000000:19360", 1, 2) + udpLine("0000000:1936", 1, 3) +       // widths
             udpLine("0000000G:1936", 1, 4) + udpLine("00000000-1936", 1, 5) +       // digits
             udpLine("00000000:1936", 1, 6).replace(" 5676:", " x:") +               // slot
             udpLine("00000000:1936", -1, 7) +                                       // uid
             QString(udpLine("00000000:1936", 1, 8)).replace(" 8 2 ", " 8x 2 ") +     // inode
             QStringLiteral(" 9: 00000000:1936 00000000:0000 07\n") +                 // cut short
             udpLine("00000000:1936", 1, 10),
         {{10, 1}}},
        {"empty (no table on this system)", QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortSharing::boundTo(c.table, kPort), c.bound) << c.what;
}

// A proc file system: the tables, this process (self) and the others.
class FakeProc {
public:
    FakeProc() {
        EXPECT_TRUE(m_dir.isValid());
        QDir(root()).mkpath("net");
        openSocket("self", 3, kOwn);
    }
    QString root() const { return m_dir.path(); }

    void tables(const QString& udp, const QString& udp6) {
        write("net/udp", (kUdpHeading + udp).toLatin1());
        write("net/udp6", (kUdpHeading + udp6).toLatin1());
    }
    // A process with that name holding the socket at that descriptor.
    void process(int pid, const QByteArray& comm, std::uint64_t inode, int fd = 7) {
        write(QString::number(pid) + "/comm", comm + "\n");
        openSocket(QString::number(pid), fd, inode);
    }
    void openSocket(const QString& process, int fd, std::uint64_t inode) {
        QDir(root()).mkpath(process + "/fd");
        std::filesystem::create_symlink(
            "socket:[" + std::to_string(inode) + "]",
            (root() + "/" + process + "/fd/" + QString::number(fd)).toStdString());
    }
    static constexpr std::uint64_t kOwn = 100;

private:
    void write(const QString& path, const QByteArray& bytes) {
        QDir(root()).mkpath(QFileInfo(path).path());
        QFile file(root() + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QTemporaryDir m_dir;
};

TEST(PortSharingHolders, NamesEveryOtherProgramOnThePortAndNotThisOne) {
    FakeProc proc;
    proc.process(1234, "olad", 200);
    proc.process(1234, "olad", 201, 8);       // its IPv6 socket too: named once
    proc.process(99, "qlc\xE2\x80\xAEplus", 300);  // a name that would reverse the text
    proc.process(555, "bash", 900);           // not on the port
    proc.openSocket("1234", 9, 555);          // a socket not in the tables
    proc.tables(udpLine("00000000:1936", 1000, FakeProc::kOwn) + udpLine("00000000:1936", 1000, 200) +
                    udpLine("00000000:1936", 115, 400) + udpLine("00000000:0035", 0, 900),
                udpLine("00000000000000000000000000000000:1936", 1000, 300) +
                    udpLine("00000000000000000000000000000000:1936", 1000, 201) +
                    udpLine("00000000000000000000000000000000:1936", 115, 401));
    PortSharing sharing(proc.root());
    const QList<Holder> holders = sharing.otherHolders(kPort);
    const QList<Holder> expected{{99, QString::fromUtf8("qlc\xEF\xBF\xBDplus"), 1000, false},
                                 {1234, "olad", 1000, true},
                                 {0, {}, 115, true}};  // another user's process: its two sockets
    EXPECT_EQ(holders, expected);
    EXPECT_EQ(PortSharing::statusText(holders, kPort, {}),
              QString::fromUtf8("olad (PID 1234) and another program (socket owned by user 115) "
                                "also listen on UDP 6454: node replies may go to them; "
                                "qlc\xEF\xBF\xBDplus (PID 99) also listens on UDP 6454 (IPv6): "
                                "node replies meant for it may come to this program"));

    // The other programs end: this program's socket alone is not shared.
    proc.tables(udpLine("00000000:1936", 1000, FakeProc::kOwn), {});
    EXPECT_TRUE(sharing.otherHolders(kPort).isEmpty());
}

TEST(PortSharingHolders, NothingIsSharedWhileThisProcessHoldsNoSocketOnThePort) {
    FakeProc proc;
    proc.process(1234, "olad", 200);
    proc.tables(udpLine("00000000:1936", 1000, 200), {});
    EXPECT_TRUE(PortSharing(proc.root()).otherHolders(kPort).isEmpty());
    // A system without the tables, or without a proc file system to read.
    EXPECT_TRUE(PortSharing(proc.root() + "/none").otherHolders(kPort).isEmpty());
    EXPECT_TRUE(PortSharing(QString()).otherHolders(kPort).isEmpty());
}

TEST(PortSharingText, NamesHoldersBoundedAndSaysWhenRepliesAreTaken) {
    const Holder olad{1234, "olad", 1000};
    const Holder hidden{0, {}, 115};
    const Holder dualStack{99, "qlcplus", 1000, false};
    const QList<Holder> five{{1, "a", 0}, {2, "b", 0}, {3, "c", 0}, {4, "d", 0}, {5, "e", 0}};
    const QString taken = "Stage L (10.77.0.11) stopped answering while its broadcasts still arrive";
    const struct {
        QList<Holder> holders;
        QString taken;
        QString text;
    } cases[] = {
        {{olad}, {}, "olad (PID 1234) also listens on UDP 6454: node replies may go to it"},
        {{hidden},
         {},
         "another program (socket owned by user 115) also listens on UDP 6454: node replies may go "
         "to it"},
        {{olad, hidden},
         {},
         "olad (PID 1234) and another program (socket owned by user 115) also listen on UDP 6454: "
         "node replies may go to them"},
        {five, {}, "a (PID 1), b (PID 2), c (PID 3) and 2 more also listen on UDP 6454: node replies "
                   "may go to them"},
        {{{7, {}, 0}}, {}, "a program (PID 7) also listens on UDP 6454: node replies may go to it"},
        {{dualStack, {100, "x", 0, false}},
         {},
         "qlcplus (PID 99) and x (PID 100) also listen on UDP 6454 (IPv6): node replies meant for "
         "them may come to this program"},
        {{}, taken, "Replies are being taken by another program: " + taken},
        {{dualStack, olad},
         taken,
         "Replies are being taken by another program: " + taken +
             "; olad (PID 1234) also listens on UDP 6454; qlcplus (PID 99) also listens on UDP 6454 "
             "(IPv6): node replies meant for it may come to this program"},
        {{olad},
         taken,
         "Replies are being taken by another program: " + taken +
             "; olad (PID 1234) also listens on UDP 6454"},
        {{}, {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PortSharing::statusText(c.holders, kPort, c.taken), c.text);
}

std::unique_ptr<zeph::protocol::ArtNetNode> polledNode(const QString& ip) {
    auto node = std::make_unique<zeph::protocol::ArtNetNode>();
    node->inputArtPollReply(zeph::discovery::toDatagram(zeph::testing::zeph4(ip, 3, 7).bytes()));
    return node;
}

// Polls until both nodes are offline, hearing from those given after each.
void pollsUntilOffline(NodeList& list, TakenReplies& taken, const QStringList& heard) {
    for (int poll = 0; poll <= NodeList::kSilentPolls; ++poll) {
        for (const QString& ip : heard) taken.heard(ip);
        list.pollSent();
        taken.pollSent();
    }
}

TEST(TakenReplies, AreNodesThatGoOfflineWhileTheirDatagramsStillArrive) {
    NodeList list;
    TakenReplies taken(list);
    list.append(polledNode("10.77.0.11"));
    list.append(polledNode("10.77.0.12"));
    taken.heard("10.77.0.99");  // not listed: not kept
    pollsUntilOffline(list, taken, {"10.77.0.11"});
    ASSERT_TRUE(list.isOffline(0) && list.isOffline(1));
    // The silent one is off the network; the other one speaks, to another program.
    EXPECT_EQ(taken.describe(),
              "Stage L (10.77.0.11) stopped answering while its broadcasts still arrive");
    list.pollSent();
    taken.pollSent();  // a poll without its broadcasts: still taken
    EXPECT_FALSE(taken.isEmpty());
    taken.heard("10.77.0.12");
    list.pollSent();
    taken.pollSent();
    EXPECT_EQ(taken.describe(), "2 nodes stopped answering while their broadcasts still arrive");

    list.replied(0);  // answers again
    list.pollSent();
    taken.pollSent();
    EXPECT_EQ(taken.describe(),
              "Stage L (10.77.0.12) stopped answering while its broadcasts still arrive");
    list.removeAt(1);
    taken.pollSent();
    EXPECT_TRUE(taken.isEmpty());
}

using zeph::testing::DiscoveryFixture;

class PortSharingStatus : public DiscoveryFixture {};

TEST_F(PortSharingStatus, TheStatusLineSaysRepliesAreTakenUntilTheNextScan) {
    start();
    const zeph::testing::PollReply node = zeph::testing::zeph4("192.168.1.50", 3, 7);
    reply(node);
    discovery->keepPolling().setIntervalMs(5);
    discovery->keepPolling().setEnabled(true);
    discovery->finishedScan();
    // No more poll replies, but other datagrams (an ArtDmx) from the node.
    QByteArray dmx(18 + 512, '\0');
    zeph::testing::putHeader(dmx, 0x5000);
    const auto conditions = [this] { return window.statusConditions()->text(); };
    const bool said = QTest::qWaitFor(
        [&] {
            inject(dmx, node.ip);
            return conditions().startsWith("Replies are being taken by another program: Stage L "
                                           "(192.168.1.50) stopped answering");
        },
        5000);
    EXPECT_TRUE(said) << conditions().toStdString();
    discovery->keepPolling().setEnabled(false);
    discovery->scan();
    EXPECT_EQ(conditions(), "");
}

}  // namespace
