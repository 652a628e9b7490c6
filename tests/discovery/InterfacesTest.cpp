/*
 * Checks how a list of interface entries is reduced to the ones discovery can use, and how their
 * addresses, netmasks and broadcast addresses come out as texts. The first test passes made-up
 * entries to usableInterfaces(), while the second passes those of the running machine. The result
 * is a set of parallel lists in which one index describes one interface.
 */
#include <gtest/gtest.h>

#include "DiscoveryFixture.h"
#include "discovery/Interfaces.h"

using zeph::discovery::InterfaceEntry;
using zeph::discovery::usableInterfaces;
using zeph::testing::ethernet;

namespace {

// Works on its own copy of the entry, so a call can sit inside the initializer list below. The
// lambdas capture nothing and therefore convert to the plain function pointer.
InterfaceEntry with(InterfaceEntry e, void (*change)(InterfaceEntry&)) {
    change(e);
    return e;
}

}  // namespace

TEST(Interfaces, KeepsUpRunningBroadcastCapableIpv4EntriesInSystemOrder) {
    const InterfaceEntry eth0 = ethernet("eth0", "192.168.1.20", "255.255.255.0", "192.168.1.255");
    // An empty broadcast text does not by itself rule an entry out, as br0 shows, so wg0 is
    // dropped for its missing broadcast flag.
    const QList<InterfaceEntry> entries{
        with(ethernet("lo", "127.0.0.1", "255.0.0.0", ""), [](InterfaceEntry& e) { e.loopback = true; }),
        eth0,
        with(ethernet("eth1", "10.0.0.5", "255.255.0.0", "10.0.255.255"),
             [](InterfaceEntry& e) { e.up = false; }),
        // An idle bridge and an unplugged port have no link.
        with(ethernet("docker0", "172.17.0.1", "255.255.0.0", "172.17.255.255"),
             [](InterfaceEntry& e) { e.running = false; }),
        with(ethernet("eth3", "192.168.2.20", "255.255.255.0", "192.168.2.255"),
             [](InterfaceEntry& e) { e.running = false; }),
        with(ethernet("utun0", "10.8.0.2", "255.255.255.255", ""),
             [](InterfaceEntry& e) { e.pointToPoint = true; }),
        with(ethernet("wg0", "10.9.0.2", "255.255.255.0", ""),
             [](InterfaceEntry& e) { e.broadcastCapable = false; }),
        with(ethernet("eth0", "fe80::1", "ffff:ffff:ffff:ffff::", ""),
             [](InterfaceEntry& e) { e.ipv4 = false; }),
        ethernet("eth0", "192.168.7.1", "255.255.255.0", "192.168.7.255"),  // second address
        ethernet("br0", "172.16.5.9", "255.255.240.0", ""),  // no broadcast: address OR NOT mask
        ethernet("eth2", "172.17.0.1", "", ""),              // no netmask: not usable
    };
    const auto lists = usableInterfaces(entries);
#ifdef Q_OS_MACOS
    EXPECT_TRUE(lists.interfaceAddressList.isEmpty());  // no interface named en...
#else
    // eth0 appears twice because it has two addresses: entries are kept per address, and a name
    // does not identify a row.
    EXPECT_EQ(lists.interfaceNameList, QStringList({"eth0", "eth0", "br0"}));
    EXPECT_EQ(lists.interfaceAddressList, QStringList({"192.168.1.20", "192.168.7.1", "172.16.5.9"}));
    EXPECT_EQ(lists.interfaceSubnetList,
              QStringList({"255.255.255.0", "255.255.255.0", "255.255.240.0"}));
    EXPECT_EQ(lists.interfaceBroadcastList,
              QStringList({"192.168.1.255", "192.168.7.255", "172.16.15.255"}));
#endif
}

// The interfaces depend on the machine, so only properties that hold for whatever is listed are
// checked. A machine without a usable interface passes too.
TEST(Interfaces, SystemListerGivesDottedDecimalIpv4Texts) {
    const auto lists = usableInterfaces(zeph::discovery::SystemInterfaceLister().entries());
    for (qsizetype i = 0; i < lists.size(); ++i) {
        EXPECT_FALSE(lists.interfaceAddressList[i].startsWith("127.")) << "loopback listed";
        EXPECT_EQ(lists.interfaceBroadcastList[i].count('.'), 3);
    }
}
