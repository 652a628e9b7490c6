#pragma once
// The computer's IPv4 interfaces: the operating system's list behind a
// replaceable lister, and the four parallel lists the window selects from.

#include <QList>
#include <QString>
#include <QStringList>

namespace zeph::discovery {

// One address entry of one interface, as the operating system lists it.
struct InterfaceEntry {
    QString name;
    bool ipv4 = true;
    bool up = true;
    bool running = true;  // a link is present
    bool loopback = false;
    bool broadcastCapable = true;
    bool pointToPoint = false;
    QString address;    // dotted decimal
    QString netmask;    // empty when the system gives none
    QString broadcast;  // empty when the system gives none
    QString hardwareAddress;  // "00:1A:2B:3C:4D:5E"; empty when the system gives none
};

class InterfaceLister {
public:
    virtual ~InterfaceLister() = default;
    // Every entry in the order the system lists them.
    virtual QList<InterfaceEntry> entries() const = 0;
};

// QNetworkInterface.
class SystemInterfaceLister : public InterfaceLister {
public:
    QList<InterfaceEntry> entries() const override;
};

// A fixed list, for tests.
class FixedInterfaceLister : public InterfaceLister {
public:
    explicit FixedInterfaceLister(QList<InterfaceEntry> entries) : m_entries(std::move(entries)) {}
    QList<InterfaceEntry> entries() const override { return m_entries; }
    // An interface came up or went down.
    void setEntries(QList<InterfaceEntry> entries) { m_entries = std::move(entries); }

private:
    QList<InterfaceEntry> m_entries;
};

// Entry i of each list describes the same interface address.
struct InterfaceLists {
    QStringList interfaceNameList;
    QStringList interfaceAddressList;
    QStringList interfaceSubnetList;
    QStringList interfaceBroadcastList;

    qsizetype size() const { return interfaceAddressList.size(); }
    bool operator==(const InterfaceLists&) const = default;
    void clear();
    void append(const QString& name, const QString& address, const QString& subnet,
                const QString& broadcast);
};

// Keeps the IPv4 entries of interfaces that are up and running, not loopback,
// broadcast-capable and not point-to-point (on macOS also named en...);
// entries without a netmask are skipped, one without a broadcast address gets
// address OR NOT mask.
InterfaceLists usableInterfaces(const QList<InterfaceEntry>& entries);

}  // namespace zeph::discovery
