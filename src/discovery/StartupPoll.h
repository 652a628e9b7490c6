#pragma once
// The first poll, sent as the program starts, before the window is built:
// building it takes longer than the nodes need to answer. The first scan
// adopts the endpoint it went out from and does not poll again.

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

#include "DatagramLink.h"
#include "Interfaces.h"

namespace zeph::discovery {

struct StartupPoll {
    std::unique_ptr<DatagramLink> link;  // nullptr: nothing was opened
    QString destination;                 // where the poll went
    bool sent = false;                   // false: the first scan polls as usual
    QElapsedTimer sentAt;                // started as it went
};

// Where a poll to every node goes with these interfaces and the one chosen
// (-1 for none): the limited broadcast address with one interface (or none),
// else the chosen interface's broadcast address.
QString pollDestination(const InterfaceLists& interfaces, int chosen);

// Opens the endpoint and broadcasts an ArtPoll as the first scan would, from
// the first usable interface. Nothing is sent when the port is not bound.
StartupPoll sendStartupPoll(const InterfaceLister& lister,
                            const std::function<std::unique_ptr<DatagramLink>()>& linkFactory);

}  // namespace zeph::discovery
