#include "UdpEndpoint.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QVariant>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace zeph::discovery {

UdpEndpoint::UdpEndpoint(quint16 port, int receiveBufferBytes, QObject* parent)
    : DatagramLink(parent) {
    // Another lighting program may hold the port already: share it.
    const bool bound = m_socket.bind(QHostAddress::AnyIPv4, port,
                                     QAbstractSocket::ShareAddress |
                                         QAbstractSocket::ReuseAddressHint);
    if (!bound) m_bindError = m_socket.errorString();
    enableBroadcast();
    if (bound) {
        m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                                 receiveBufferBytes);
    }
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpEndpoint::drain);
}

void UdpEndpoint::enableBroadcast() {
    // Qt sets SO_BROADCAST on UDP sockets itself; set it explicitly all the same.
    const auto fd = m_socket.socketDescriptor();
    if (fd == -1) return;
#ifdef Q_OS_WIN
    const char on = 1;
    ::setsockopt(static_cast<SOCKET>(fd), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
#else
    const int on = 1;
    ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
#endif
}

void UdpEndpoint::drain() {
    // Every pending datagram at each wake-up, so the kernel buffer never fills.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid()) break;
        bool ok = false;
        const quint32 v4 = datagram.senderAddress().toIPv4Address(&ok);
        const QString host = ok ? QHostAddress(v4).toString() : datagram.senderAddress().toString();
        emit received(datagram.data(), host);
    }
}

void UdpEndpoint::send(const QByteArray& datagram, const QString& host, quint16 port) {
    if (m_socket.writeDatagram(datagram, QHostAddress(host), port) < 0)
        emit sendFailed(host, m_socket.errorString());
}

bool UdpEndpoint::isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }

quint16 UdpEndpoint::localPort() const { return m_socket.localPort(); }

int UdpEndpoint::receiveBufferBytes() const {
    return m_socket.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
}

}  // namespace zeph::discovery
