#pragma once
// The application's one datagram endpoint, as the rest of the system sees it.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace zeph::discovery {

class DatagramLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DatagramLink() override = default;

    // One datagram to host (dotted decimal, "255.255.255.255" included) and
    // port; no timeout. A send the system refuses emits sendFailed.
    virtual void send(const QByteArray& datagram, const QString& host, quint16 port) = 0;

    // Empty while the endpoint holds its port; else the system's reason.
    virtual QString bindError() const { return {}; }
    // The receive buffer asked for and granted, both as the kernel reports
    // sizes; 0 where the link has none.
    virtual int receiveBufferAsked() const { return 0; }
    virtual int receiveBufferGranted() const { return 0; }

signals:
    void sendFailed(const QString& host, const QString& reason);
    // Delivered on the main thread; sourceHost is dotted decimal. A link
    // that delivers in batches brackets each with batchStarted() and
    // batchFinished() (batches nest while an alert's event loop runs).
    void received(const QByteArray& datagram, const QString& sourceHost);
    void batchStarted();
    void batchFinished();
    // Datagrams dropped since the link opened because they could not be
    // handed on in time.
    void overflowed(std::size_t total);
    // Datagrams dropped since the link opened because they were longer than
    // it reads.
    void oversized(std::size_t total);
};

}  // namespace zeph::discovery
