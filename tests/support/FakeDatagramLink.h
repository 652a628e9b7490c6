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
        if (!m_sendError.isEmpty()) {
            emit sendFailed(host, m_sendError);
            return;
        }
        m_sent.append({datagram, host, port});
    }
    QString bindError() const override { return m_bindError; }
    int receiveBufferAsked() const override { return m_bufferAsked; }
    int receiveBufferGranted() const override { return m_bufferGranted; }
    // The receive buffer the system granted, as it reports sizes.
    void setReceiveBuffer(int asked, int granted) {
        m_bufferAsked = asked;
        m_bufferGranted = granted;
    }

    // The port as another program holding it leaves it; empty: bound.
    void setBindError(const QString& reason) { m_bindError = reason; }
    // Every send refused with this reason; empty: sends succeed.
    void failSends(const QString& reason) { m_sendError = reason; }

    void inject(const QByteArray& datagram, const QString& sourceHost) {
        emit received(datagram, sourceHost);
    }

    const QList<Sent>& sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

private:
    QList<Sent> m_sent;
    QString m_bindError;
    int m_bufferAsked = 0, m_bufferGranted = 0;
    QString m_sendError;
};

}  // namespace zeph::testing
