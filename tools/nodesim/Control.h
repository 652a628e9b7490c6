#pragma once
// The control socket: a UNIX-domain socket on which tests and people ask the
// rig for its state. One command line per connection; the answer is one JSON
// object followed by a newline, then the rig closes the connection.
//
//   ping                      {"ok":true,"nodes":N}
//   dump [SELECTOR]           {"ok":true,"nodes":[...],"counters":{...},...}
//   reset [SELECTOR]          back to the rig file's state
//   set SELECTOR KEY VALUE... faults, bound devices and identity texts
//   send FROM TO HEX          a datagram from an address of the rig's host
//   fixture set|remove|add    RDM fixtures: faults, unplugged, plugged in

#include <QByteArray>
#include <QJsonObject>
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace zeph::nodesim {

class Rig;

class ControlServer : public QObject {
    Q_OBJECT
public:
    ControlServer(Rig& rig, QObject* parent = nullptr);
    ~ControlServer() override;
    bool listen(const QString& path, QString* error);

    // Runs one command line; public for the client-free test of the parser.
    QJsonObject execute(const QString& line);

private:
    void accept();
    QJsonObject fixture(const QString& line);

    Rig& m_rig;
    QLocalServer m_server;
};

// Client side: sends `command`, prints the answer to stdout and answers the
// process exit status (0 when the rig said ok).
int runQuery(const QString& path, const QString& command, int timeoutMs);

}  // namespace zeph::nodesim
