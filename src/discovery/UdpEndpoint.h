#pragma once
// The real endpoint: one IPv4 UDP socket bound to 0.0.0.0 on the Art-Net port.

#include <QUdpSocket>

#include "DatagramLink.h"

namespace zeph::discovery {

class UdpEndpoint : public DatagramLink {
    Q_OBJECT
public:
    // Requested after bind (the option is ignored before); the kernel may cap it.
    static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

    // receiveBufferBytes: what to ask of the kernel (a benchmark asks for a
    // stock desktop's cap); receiveBufferBytes() tells what it granted.
    explicit UdpEndpoint(quint16 port, int receiveBufferBytes = kReceiveBufferBytes,
                         QObject* parent = nullptr);

    void send(const QByteArray& datagram, const QString& host, quint16 port) override;
    QString bindError() const override { return m_bindError; }

    bool isBound() const;
    quint16 localPort() const;
    int receiveBufferBytes() const;

private:
    void drain();
    void enableBroadcast();

    mutable QUdpSocket m_socket;  // socketOption() is not const
    QString m_bindError;
};

}  // namespace zeph::discovery
