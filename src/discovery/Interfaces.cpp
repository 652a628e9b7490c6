/*
 * Turns the system's network interfaces into the four parallel lists a scan is chosen from.
 * SystemInterfaceLister flattens what Qt reports into plain InterfaceEntry values, with addresses
 * as text. usableInterfaces then filters such entries from any lister and parses the text again,
 * so the filter itself never asks the system.
 */
#include "Interfaces.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace zeph::discovery {

namespace {

// A null address becomes an empty string, which usableInterfaces recognises as not given.
QString text(const QHostAddress& address) {
    return address.isNull() ? QString() : address.toString();
}

}  // namespace

QList<InterfaceEntry> SystemInterfaceLister::entries() const {
    QList<InterfaceEntry> result;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : all) {
        const auto flags = iface.flags();
        // An interface with two addresses yields two entries with the same name, flags and
        // hardware address.
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            InterfaceEntry e;
            e.name = iface.name();
            e.ipv4 = entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
            e.up = flags.testFlag(QNetworkInterface::IsUp);
            e.running = flags.testFlag(QNetworkInterface::IsRunning);
            e.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
            e.broadcastCapable = flags.testFlag(QNetworkInterface::CanBroadcast);
            e.pointToPoint = flags.testFlag(QNetworkInterface::IsPointToPoint);
            e.address = text(entry.ip());
            e.netmask = text(entry.netmask());
            e.broadcast = text(entry.broadcast());
            e.hardwareAddress = iface.hardwareAddress();
            result.append(e);
        }
    }
    return result;
}

void InterfaceLists::clear() {
    interfaceNameList.clear();
    interfaceAddressList.clear();
    interfaceSubnetList.clear();
    interfaceBroadcastList.clear();
}

// Adding to all four lists in one call keeps their indexes in step.
void InterfaceLists::append(const QString& name, const QString& address, const QString& subnet,
                            const QString& broadcast) {
    interfaceNameList.append(name);
    interfaceAddressList.append(address);
    interfaceSubnetList.append(subnet);
    interfaceBroadcastList.append(broadcast);
}

InterfaceLists usableInterfaces(const QList<InterfaceEntry>& entries) {
    InterfaceLists lists;
    for (const InterfaceEntry& e : entries) {
        // An interface without a link (an unplugged port, an idle bridge) reaches no node.
        if (!e.ipv4 || !e.up || !e.running || e.loopback || !e.broadcastCapable || e.pointToPoint)
            continue;
#ifdef Q_OS_MACOS
        if (!e.name.startsWith(QLatin1String("en"))) continue;
#endif
        const QHostAddress address(e.address);
        const QHostAddress mask(e.netmask);
        // An empty or malformed netmask parses to a null address, whose protocol is not IPv4, so
        // the entry is dropped here.
        if (address.protocol() != QAbstractSocket::IPv4Protocol ||
            mask.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QString broadcast = e.broadcast;
        if (QHostAddress(broadcast).protocol() != QAbstractSocket::IPv4Protocol) {
            broadcast = QHostAddress(address.toIPv4Address() | ~mask.toIPv4Address()).toString();
        }
        lists.append(e.name, address.toString(), mask.toString(), broadcast);
    }
    return lists;
}

}  // namespace zeph::discovery
