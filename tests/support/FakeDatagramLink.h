#pragma once
// A DatagramLink for tests: records every send and injects received datagrams.

#include <QList>

#include "discovery/DatagramLink.h"

namespace zeph::testing {

class FakeDatagramLink : public discovery::DatagramLink {
    Q_OBJECT
public:
    struct Sent {
        QByteArray datagram;
        QString host;
        quint16 port;
    };

    using discovery::DatagramLink::DatagramLink;

    void send(const QByteArray& datagram, const QString& host, quint16 port) override {
        m_sent.append({datagram, host, port});
    }

    void inject(const QByteArray& datagram, const QString& sourceHost) {
        emit received(datagram, sourceHost);
    }

    const QList<Sent>& sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

private:
    QList<Sent> m_sent;
};

}  // namespace zeph::testing
