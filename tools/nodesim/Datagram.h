#pragma once
// Datagrams as a node takes them and as it answers.

#include <QByteArray>
#include <QHostAddress>

namespace zeph::nodesim {

struct Datagram {
    QByteArray data;
    QHostAddress from;
    quint16 fromPort = 0;
    QHostAddress to;  // destination address the datagram was sent to
};

struct Outgoing {
    QByteArray data;
    QHostAddress to;
    quint16 port = 0;
    bool pollReply = false;  // delayed by the poll-reply range
    int delayMs = 0;         // on top of the node's delay
    double loss = 0.0;       // probability of loss on top of the node's
};

}  // namespace zeph::nodesim
