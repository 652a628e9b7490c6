// nodesim: a set of the maker's nodes on one UDP socket.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSet>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "Control.h"
#include "FixtureConfig.h"
#include "Rig.h"
#include "RigConfig.h"
#include "Wire.h"
#include "protocol/WriteGuardDefault.h"

using namespace zeph::nodesim;

namespace {

// Read end first, write end second; both stay -1 until quitOnSignals opens the pipe.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed but write() is. The byte only wakes the
// event loop, which then does the real work.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop, so the control socket is removed.
void quitOnSignals(QCoreApplication& app) {
    // The pipe must exist before the handlers are installed, because onSignal writes to it. If it
    // cannot be opened, the handlers are left out.
    if (::pipe(g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

// Returns the exit status, so that main can report and leave in one statement. Messages go to
// stderr, which keeps stdout for the output of --print-rig and --list-addresses.
int fail(const QString& message) {
    std::fprintf(stderr, "nodesim: %s\n", qPrintable(message));
    return 2;
}

}  // namespace

// Works in stages, each of which may end the program: --query talks to a rig at a control socket;
// otherwise the rig is built from a file, a count or the default, then fixtures and write guard
// are settled; --print-rig and --list-addresses show the result and stop; only after that are
// sockets opened and the event loop run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nodesim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Virtual nodes of the maker on UDP port 6454."));
    p.addHelpOption();
    const QCommandLineOption rigOpt(QStringLiteral("rig"), QStringLiteral("Rig file (JSON)."), QStringLiteral("FILE"));
    const QCommandLineOption nodesOpt(QStringLiteral("nodes"), QStringLiteral("Generate N nodes of mixed models."),
                                      QStringLiteral("N"));
    const QCommandLineOption fixturesOpt(
        QStringLiteral("fixtures"),
        QStringLiteral("Add N generated RDM fixtures, spread over the DMX output ports (kinds "
                       "drawn with --seed)."),
        QStringLiteral("N"));
    const QCommandLineOption guardOpt(QStringLiteral("guard"),
                                      QStringLiteral("Write guard as 32 hex digits (default: the built-in value)."),
                                      QStringLiteral("HEX32"));
    const QCommandLineOption controlOpt(QStringLiteral("control"), QStringLiteral("Control socket path."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption queryOpt(QStringLiteral("query"),
                                      QStringLiteral("Send COMMAND to the rig at --control, print the answer."),
                                      QStringLiteral("COMMAND"));
    const QCommandLineOption ifaceOpt(QStringLiteral("iface"),
                                      QStringLiteral("Interface that takes the new addresses of moved nodes."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("UDP port (default 6454)."),
                                     QStringLiteral("PORT"), QStringLiteral("6454"));
    const QCommandLineOption tftpOpt(
        QStringLiteral("tftp-port"),
        QStringLiteral("UDP port of the boot loaders' TFTP server (default 69; 0: none)."),
        QStringLiteral("PORT"), QStringLiteral("69"));
    const QCommandLineOption bindOpt(QStringLiteral("bind"), QStringLiteral("Address to bind (default 0.0.0.0)."),
                                     QStringLiteral("ADDR"), QStringLiteral("0.0.0.0"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the delays and faults."),
                                     QStringLiteral("N"));
    const QCommandLineOption listOpt(QStringLiteral("list-addresses"),
                                     QStringLiteral("Print each node address as ADDR/PREFIX and exit."));
    const QCommandLineOption printOpt(QStringLiteral("print-rig"), QStringLiteral("Print the rig as JSON and exit."));
    p.addOptions({rigOpt, nodesOpt, fixturesOpt, guardOpt, controlOpt, queryOpt, ifaceOpt, portOpt,
                  tftpOpt, bindOpt, seedOpt, listOpt, printOpt});
    // Prints a message and exits by itself on an unknown option or on --help, so the code below
    // sees only options that parsed.
    p.process(app);

    // Handled before any rig is built, since this process is then only a client; the result of
    // runQuery becomes the exit status.
    if (p.isSet(queryOpt)) {
        if (!p.isSet(controlOpt))
            return fail(QStringLiteral("--query needs --control PATH"));
        return runQuery(p.value(controlOpt), p.value(queryOpt), 10000);
    }

    RigConfig rig;
    QString error;
    if (p.isSet(rigOpt) && p.isSet(nodesOpt))
        return fail(QStringLiteral("give --rig or --nodes, not both"));
    if (p.isSet(rigOpt)) {
        auto loaded = loadRigFile(p.value(rigOpt), &error);
        if (!loaded)
            return fail(error);
        rig = std::move(*loaded);
    } else if (p.isSet(nodesOpt)) {
        bool ok = false;
        const int n = p.value(nodesOpt).toInt(&ok);
        if (!ok || n < 1 || n > kMaxNodes)
            return fail(QStringLiteral("--nodes takes 1 to %1").arg(kMaxNodes));
        rig = generateRig(n);
    } else {
        rig = defaultRig();
    }
    // Drawn once and used twice, for the fixtures here and for the running rig in options.seed, so
    // one --seed value governs both.
    const quint32 seed = p.isSet(seedOpt) ? p.value(seedOpt).toUInt() : std::random_device{}();
    if (p.isSet(fixturesOpt)) {
        bool ok = false;
        const int n = p.value(fixturesOpt).toInt(&ok);
        if (!ok || n < 0 || n > kMaxGeneratedFixtures)
            return fail(QStringLiteral("--fixtures takes 0 to %1").arg(kMaxGeneratedFixtures));
        // Changes the rig in place and reports through its return value: an empty string means
        // success. It comes before the print and list modes, so --print-rig includes the generated
        // fixtures.
        if (const QString e = spreadFixtures(rig, n, seed); !e.isEmpty())
            return fail(e);
    }

    // The guard is settled in rising priority: the built-in value, then the one in the rig, then
    // --guard.
    QByteArray guard(reinterpret_cast<const char*>(zeph::protocol::kDefaultWriteGuard.data()),
                     int(zeph::protocol::kDefaultWriteGuard.size()));
    if (rig.writeGuard)
        guard = *rig.writeGuard;
    if (p.isSet(guardOpt)) {
        // The text must decode to as many bytes as the guard chosen so far, so the option can
        // replace its value but not its length.
        const auto g = wire::fromHex(p.value(guardOpt), int(guard.size()));
        if (!g)
            return fail(QStringLiteral("--guard takes 32 hex digits"));
        guard = *g;
    }

    if (p.isSet(printOpt)) {
        // Stores the guard in effect, so the printed rig carries it even when it came from --guard
        // or the built-in value.
        rig.writeGuard = guard;
        const QByteArray json = rigToJson(rig);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return 0;
    }
    if (p.isSet(listOpt)) {
        // Addresses as the nodes start, with their subnet; a node in a 2.x or
        // 10.x Art-Net mode answers from its MAC-derived address.
        QSet<QString> seen;
        for (int i = 0; i < int(rig.nodes.size()); ++i) {
            // A temporary Node is built just to work out the address and mask it would start with;
            // no socket is opened for this.
            const Node n(i, rig.nodes[i]);
            // A mask for which prefixLength gives no value is listed as a single host, /32.
            const QString line = QStringLiteral("%1/%2").arg(wire::ipText(n.address())).arg(
                prefixLength(n.mask()).value_or(32));
            // Nodes may share an address; each line is printed once, at the first node that has
            // it.
            if (!seen.contains(line))
                std::printf("%s\n", qPrintable(line));
            seen.insert(line);
        }
        return 0;
    }

    RigOptions options;
    options.bindAddress = QHostAddress(p.value(bindOpt));
    options.port = quint16(p.value(portOpt).toUInt());
    bool tftpPortOk = false;
    // Zero is a valid choice here, so the flag is needed to tell it from text that is not a
    // number, for which toUInt also returns 0.
    options.tftpPort = quint16(p.value(tftpOpt).toUInt(&tftpPortOk));
    // The range is tested on the full value, because the cast to quint16 wraps: 65605 would pass
    // as port 69.
    if (!tftpPortOk || p.value(tftpOpt).toUInt() > 65535)
        return fail(QStringLiteral("--tftp-port takes 0 to 65535"));
    options.interfaceName = p.value(ifaceOpt);
    options.seed = seed;
    // Text that is not an address leaves a QHostAddress without the IPv4 protocol, and a --port
    // that is not a number becomes 0, so this one test catches both.
    if (options.bindAddress.protocol() != QAbstractSocket::IPv4Protocol || options.port == 0)
        return fail(QStringLiteral("--bind takes an IPv4 address and --port 1 to 65535"));

    // The rig is moved from here on and must not be read again; the node count below comes from
    // the server.
    Rig server(std::move(rig), guard, options);
    if (!server.start(&error))
        return fail(error);
    // Declared after server, which it refers to, and therefore destroyed before it.
    ControlServer control(server);
    // Listening starts only once the rig has started, so a failed start leaves no control socket
    // behind.
    if (p.isSet(controlOpt) && !control.listen(p.value(controlOpt), &error))
        return fail(error);
    // Installed last, just before the loop that acts on them. A signal arriving before exec() is
    // not lost: its byte waits in the pipe until the notifier is served.
    quitOnSignals(app);
    std::fprintf(stderr, "nodesim: %d nodes on %s:%u%s%s\n", server.nodeCount(),
                 qPrintable(options.bindAddress.toString()), options.port,
                 p.isSet(controlOpt) ? ", control " : "", qPrintable(p.value(controlOpt)));
    // Returns 0 after quit(), and the locals above are then destroyed in the normal way.
    return app.exec();
}
