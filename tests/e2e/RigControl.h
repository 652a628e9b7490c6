#pragma once
// The rig's control socket (NODESIM_CONTROL, set by scripts/privnet): one
// command line per connection, one JSON answer.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QString>

namespace zeph::testing {

class RigControl {
public:
    static QString path() { return qEnvironmentVariable("NODESIM_CONTROL"); }

    static QJsonObject query(const QString& command, int timeoutMs = 5000) {
        QLocalSocket socket;
        socket.connectToServer(path());
        if (!socket.waitForConnected(timeoutMs)) return {};
        socket.write(command.toUtf8() + '\n');
        socket.waitForBytesWritten(timeoutMs);
        QByteArray answer;
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(timeoutMs))
            answer += socket.readAll();
        answer += socket.readAll();
        return QJsonDocument::fromJson(answer).object();
    }

    static bool ok(const QString& command, int timeoutMs = 5000) {
        return query(command, timeoutMs).value("ok").toBool();
    }

    // The rig's view of one node, by address.
    static QJsonObject node(const QString& ip) {
        const QJsonArray nodes = query("dump " + ip).value("nodes").toArray();
        return nodes.isEmpty() ? QJsonObject{} : nodes.first().toObject();
    }
    static QJsonArray nodes() { return query("dump").value("nodes").toArray(); }

    // Sends `datagram` from `from` (an address of the rig's side) to to:6454,
    // as another host would.
    static bool send(const QString& from, const QString& to, const QByteArray& datagram) {
        return ok(QStringLiteral("send %1 %2 %3")
                      .arg(from, to, QString::fromLatin1(datagram.toHex())));
    }
};

}  // namespace zeph::testing
