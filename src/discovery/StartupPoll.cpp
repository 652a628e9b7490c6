#include "StartupPoll.h"

#include "Discovery.h"
#include "protocol/ArtNetNode.h"

namespace zeph::discovery {

QString pollDestination(const InterfaceLists& interfaces, int chosen) {
    if (interfaces.size() <= 1) return kLimitedBroadcast;
    // With two or more interfaces, a choice outside the list, such as -1, falls back to the
    // limited broadcast.
    return chosen >= 0 && chosen < interfaces.size() ? interfaces.interfaceBroadcastList[chosen]
                                                     : kLimitedBroadcast;
}

StartupPoll sendStartupPoll(const InterfaceLister& lister,
                            const std::function<std::unique_ptr<DatagramLink>()>& linkFactory) {
    StartupPoll poll;
    poll.link = linkFactory ? linkFactory() : nullptr;
    if (!poll.link || !poll.link->bindError().isEmpty()) return poll;
    const InterfaceLists interfaces = usableInterfaces(lister.entries());
    poll.destination = pollDestination(interfaces, 0);
    // A refused send leaves it to the scan, which polls again and says why.
    bool refused = false;
    const QMetaObject::Connection watch = QObject::connect(
        poll.link.get(), &DatagramLink::sendFailed, [&refused] { refused = true; });
    poll.link->send(toByteArray(protocol::ArtNetNode().CreateArtPoll()), poll.destination,
                    protocol::kArtNetPort);
    QObject::disconnect(watch);
    poll.sent = !refused;
    poll.sentAt.start();
    return poll;
}

}  // namespace zeph::discovery
