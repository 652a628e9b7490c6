/*
 * Serves a line-based control socket for a simulated rig and holds the client that queries it. An
 * accepted connection waits for one complete line, which execute splits into words and turns into
 * a call on the rig; fixture commands go on to a parser of their own. The resulting JSON object is
 * written back as one line and the connection closed, which is how runQuery knows the answer is
 * complete. Failures share one shape, ok false with an error text, and runQuery turns ok into its
 * exit status.
 */
#include "Control.h"

#include "Rig.h"
#include "Wire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>

namespace zeph::nodesim {

namespace {
constexpr int kMaxCommandBytes = 64 * 1024;
// Counted from the moment of acceptance and not restarted by new bytes, so a client that trickles
// its line is cut off after 10 seconds too.
constexpr int kClientIdleMs = 10000;

QJsonObject failure(const QString& error) { return QJsonObject{{"ok", false}, {"error", error}}; }
}  // namespace

ControlServer::ControlServer(Rig& rig, QObject* parent) : QObject(parent), m_rig(rig) {
    connect(&m_server, &QLocalServer::newConnection, this, &ControlServer::accept);
}

ControlServer::~ControlServer() {
    // The name is read first because close() clears it; it is empty if the server never listened,
    // and then there is no file to remove.
    const QString path = m_server.fullServerName();
    m_server.close();
    if (!path.isEmpty())
        QFile::remove(path);
}

bool ControlServer::listen(const QString& path, QString* error) {
    // A socket file left behind by a run that ended abruptly would make listen() fail with the
    // address in use.
    QLocalServer::removeServer(path);
    // Takes effect when the socket is created, so it has to come before listen().
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, m_server.errorString());
        return false;
    }
    return true;
}

void ControlServer::accept() {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* s = m_server.nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // A client that never finishes its line is dropped.
        QTimer::singleShot(kClientIdleMs, s, [s] { s->abort(); });
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            // readyRead may come with only part of a line; the bytes stay buffered until the
            // newline arrives, unless more than 65536 pile up without one.
            if (!s->canReadLine()) {
                if (s->bytesAvailable() > kMaxCommandBytes)
                    s->abort();
                return;
            }
            const QString line = QString::fromUtf8(s->readLine(kMaxCommandBytes)).trimmed();
            s->write(QJsonDocument(execute(line)).toJson(QJsonDocument::Compact) + '\n');
            s->disconnectFromServer();  // after the answer has been written
        });
    }
}

QJsonObject ControlServer::execute(const QString& line) {
    // value() gives an empty string for a missing word: a bare "dump" passes an empty selector,
    // and a blank line ends at the unknown command answer.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    QString error;
    if (command == QLatin1String("ping"))
        return QJsonObject{{"ok", true}, {"nodes", m_rig.nodeCount()}};
    if (command == QLatin1String("dump")) {
        QJsonObject d = m_rig.dump(words.value(1), &error);
        if (!error.isEmpty())
            return failure(error);
        d.insert(QStringLiteral("ok"), true);
        return d;
    }
    if (command == QLatin1String("reset")) {
        if (!m_rig.reset(words.value(1), &error))
            return failure(error);
        return QJsonObject{{"ok", true}};
    }
    if (command == QLatin1String("set")) {
        // Matched against the whole line, since the split words have lost runs of spaces. "set A
        // longName FOH  left" gives the single value "FOH  left" with both spaces, while a key
        // that is not a text would get two values.
        static const QRegularExpression kSet(QStringLiteral("^set\\s+(\\S+)\\s+(\\S+)\\s+(.+)$"));
        const QRegularExpressionMatch m = kSet.match(line);
        if (!m.hasMatch())
            return failure(QStringLiteral("usage: set SELECTOR KEY VALUE..."));
        // Texts keep their inner spaces: the value is the rest of the line.
        const QString key = m.captured(2);
        const bool isText = key.endsWith(QLatin1String("Name")) || key == QLatin1String("nodeReport");
        const QStringList values =
            isText ? QStringList{m.captured(3)} : m.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!m_rig.set(m.captured(1), key, values, &error))
            return failure(error);
        return QJsonObject{{"ok", true}};
    }
    if (command == QLatin1String("send")) {
        const auto from = wire::parseIp(words.value(1));
        const auto to = wire::parseIp(words.value(2));
        const auto data = wire::fromHex(words.value(3));
        // Four words are the command and its three arguments, so trailing words are refused; the
        // tests before data->isEmpty() also keep an unset optional from being read.
        if (words.size() != 4 || !from || !to || !data || data->isEmpty())
            return failure(QStringLiteral("usage: send FROM TO HEX (two IPv4 addresses, the datagram's bytes "
                                          "in hex digits)"));
        if (!m_rig.send(*from, *to, *data, &error))
            return failure(error);
        return QJsonObject{{"ok", true}};
    }
    if (command == QLatin1String("fixture"))
        return fixture(line);
    return failure(
        QStringLiteral("unknown command \"%1\"; commands: ping, dump, reset, set, send, fixture")
            .arg(command));
}

QJsonObject ControlServer::fixture(const QString& line) {
    static const QRegularExpression kSet(
        QStringLiteral("^fixture\\s+set\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)$"));
    static const QRegularExpression kRemove(QStringLiteral("^fixture\\s+remove\\s+(\\S+)$"));
    // The JSON runs from its opening brace to the end of the line, so it may contain spaces;
    // without it the third capture is empty.
    static const QRegularExpression kAdd(
        QStringLiteral("^fixture\\s+add\\s+(\\S+)\\s+(\\d+)(?:\\s+(\\{.*))?$"));
    QString error;
    if (const auto m = kSet.match(line); m.hasMatch()) {
        if (!m_rig.setFixture(m.captured(1), m.captured(2), {m.captured(3)}, &error))
            return failure(error);
        return QJsonObject{{"ok", true}};
    }
    if (const auto m = kRemove.match(line); m.hasMatch()) {
        if (!m_rig.removeFixture(m.captured(1), &error))
            return failure(error);
        return QJsonObject{{"ok", true}};
    }
    if (const auto m = kAdd.match(line); m.hasMatch()) {
        // Failure shows as an empty UID here, not as a bool; on success the caller needs the UID
        // to address the new fixture.
        const QString uid =
            m_rig.addFixture(m.captured(1), m.captured(2).toInt(), m.captured(3), &error);
        if (uid.isEmpty())
            return failure(error);
        return QJsonObject{{"ok", true}, {"uid", uid}};
    }
    return failure(QStringLiteral(
        "usage: fixture set UID late MS | fixture set UID loss P | fixture set UID protect 0|1 | "
        "fixture remove UID | fixture add SELECTOR PORT [JSON]"));
}

// Answers 2 when no connection is made, 1 when the reply lacks a true ok or is not JSON, and 0
// otherwise.
int runQuery(const QString& path, const QString& command, int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(path);
    if (!s.waitForConnected(timeoutMs)) {
        std::fprintf(stderr, "nodesim: cannot connect to %s: %s\n", qPrintable(path), qPrintable(s.errorString()));
        return 2;
    }
    s.write(command.toUtf8() + '\n');
    s.waitForBytesWritten(timeoutMs);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (s.state() == QLocalSocket::ConnectedState && clock.elapsed() < timeoutMs) {
        // The clock may pass the limit after the loop's test, and Qt takes -1 as no time limit,
        // hence at least 1 ms.
        s.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed())));
        answer += s.readAll();
    }
    // Picks up bytes that arrived together with the close, after the last read in the loop.
    answer += s.readAll();
    std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
    std::fflush(stdout);
    const QJsonObject o = QJsonDocument::fromJson(answer).object();
    return o.value(QStringLiteral("ok")).toBool() ? 0 : 1;
}

}  // namespace zeph::nodesim
