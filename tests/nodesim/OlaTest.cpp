// The rig's RDM against an independent controller: OLA's olad with its
// Art-Net plugin, driven by its command-line clients. Runs under
// tests/nodesim/olad-run inside scripts/privnet --real-root with the default
// rig (tools/nodesim/CMakeLists.txt).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <set>

#include "RigClient.h"

using namespace nodesim_test;

namespace {

// The limit applies to each client process as a whole, its start included, and run() kills a
// client that outlasts it, so a hung olad fails one test instead of blocking the suite.
constexpr int kClientTimeoutMs = 30000;  // a full discovery takes olad about 4 s
// OLA's Art-Net output ports 0-3 patched to OLA universes with these numbers;
// with net and sub-net 0 they are also the Art-Net port-addresses: the
// legacy zEPH4's port 1, the zEPH4 PRO's ports 1 and 3, the kappaBUS2's port 2.
const int kUniverses[] = {0, 4, 6, 9};

// status stays -1 for a client that timed out, could not start or crashed, so a comparison with 0
// covers those cases as well as an error exit.
struct ClientRun {
    int status = -1;
    QString out;
};

// Runs one client to its end and blocks meanwhile. The caller gets a result in every case and
// checks the status where it matters; some tests look only at the text.
ClientRun run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(kClientTimeoutMs)) {
        // The second wait lets the killed process end before QProcess is destroyed. The empty
        // result has status -1 and no text.
        p.kill();
        p.waitForFinished();
        return {};
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1. Standard
    // error is appended after standard output, which lets the tests find a client's message on
    // either stream.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// "Key: value" lines of an ola_rdm_get answer.
std::map<QString, QString> fields(const QString& text) {
    // Splits at the first colon, so a value may contain colons itself. A line without a colon
    // gives -1 and one that starts with a colon gives 0; both are skipped. If a key comes twice,
    // the later line wins.
    std::map<QString, QString> out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            out[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed();
    }
    return out;
}

// Gives each test a rig in its starting state and an olad whose ports are patched. Tests compare
// two views of the same fixtures: fixturesOn() reads the rig's own dump, while discover(), get()
// and set() go through olad and Art-Net.
class Ola : public ::testing::Test {
protected:
    void SetUp() override {
        // Without olad and the rig there is nothing to test against, so the test counts as skipped
        // and an ordinary test run does not fail.
        if (qEnvironmentVariableIsEmpty("OLAD_LOG") ||
            qEnvironmentVariableIsEmpty("NODESIM_CONTROL"))
            GTEST_SKIP() << "runs beside olad: scripts/privnet --real-root -- "
                            "tests/nodesim/olad-run nodesim_tests";
        ASSERT_TRUE(rig.ready()) << rig.problem().toStdString();
        // The tests change addresses and labels and remove fixtures, so each starts from a reset
        // and none depends on the order they run in.
        ASSERT_TRUE(rig.control(QStringLiteral("reset"))[QStringLiteral("ok")].toBool());
        // The patching is held by olad, not by this object, so once per test process is enough.
        // The flag is set only after every port succeeded; after a failed assertion the next test
        // tries again.
        static bool patched = false;
        if (!patched) {
            // The number olad gives its Art-Net device is read from its device list and not
            // assumed, since ola_patch needs it for -d.
            const ClientRun devices = run(QStringLiteral("ola_dev_info"), {});
            const auto m =
                QRegularExpression(QStringLiteral("Device (\\d+): ArtNet")).match(devices.out);
            ASSERT_TRUE(m.hasMatch()) << devices.out.toStdString();
            // The index is the OLA port and the element its universe: port 1 is patched to
            // universe 4, port 3 to universe 9.
            for (int port = 0; port < int(std::size(kUniverses)); ++port) {
                const ClientRun patch = run(QStringLiteral("ola_patch"),
                                            {"-d", m.captured(1), "-p", QString::number(port), "-u",
                                             QString::number(kUniverses[port])});
                ASSERT_EQ(patch.status, 0) << patch.out.toStdString();
            }
            patched = true;
        }
    }

    // The fixtures connected to the rig's output ports of `universe`.
    std::vector<QJsonObject> fixturesOn(int universe) {
        // Input ports are passed over even when their port-address matches, because only output
        // ports have fixtures a controller can reach. An unknown universe gives an empty vector.
        std::vector<QJsonObject> out;
        for (const QJsonValue& n :
             rig.control(QStringLiteral("dump"))[QStringLiteral("nodes")].toArray())
            for (const QJsonValue& port : n[QStringLiteral("rdm")].toArray())
                if (port[QStringLiteral("output")].toBool() &&
                    port[QStringLiteral("portAddress")].toInt() == universe)
                    for (const QJsonValue& f : port[QStringLiteral("fixtures")].toArray())
                        out.push_back(f.toObject());
        return out;
    }

    // OLA's full discovery of a universe: AtcFlush, then the ArtTodData.
    std::set<QString> discover(int universe) {
        const ClientRun r =
            run(QStringLiteral("ola_rdm_discover"), {"-f", "-u", QString::number(universe)});
        EXPECT_EQ(r.status, 0) << r.out.toStdString();
        // Only lines that are a UID and nothing else are taken, so other text of the client is
        // ignored. They are put in capitals because the dump writes UIDs that way and the sets are
        // compared as text.
        std::set<QString> uids;
        static const QRegularExpression kUid(QStringLiteral("^[0-9a-f]{4}:[0-9a-f]{8}$"));
        for (const QString& line : r.out.split(QLatin1Char('\n')))
            if (kUid.match(line.trimmed()).hasMatch())
                uids.insert(line.trimmed().toUpper());
        return uids;
    }

    // The UID arrives in the dump's capitals and is passed in lower case, the form in which the
    // client prints it. The parameter name and its arguments must come last, after the options.
    ClientRun get(int universe, const QString& uid, const QStringList& parameter) {
        return run(
            QStringLiteral("ola_rdm_get"),
            QStringList{"-u", QString::number(universe), "--uid", uid.toLower()} + parameter);
    }

    // Takes its arguments as get() does; the new value follows the parameter name in the list.
    ClientRun set(int universe, const QString& uid, const QStringList& parameter) {
        return run(
            QStringLiteral("ola_rdm_set"),
            QStringList{"-u", QString::number(universe), "--uid", uid.toLower()} + parameter);
    }

    // No UDP socket of its own: the rig's unicast answers must reach olad,
    // which shares port 6454.
    RigClient rig{false};
};

// Checks OLA's view of each fixture against the rig's dump, so the expected values follow the rig
// file and are not repeated here.
TEST_F(Ola, ListsTheFixturesAndReadsTheirDeviceInfo) {
    for (int universe : kUniverses) {
        SCOPED_TRACE(QStringLiteral("universe %1").arg(universe).toStdString());
        const std::vector<QJsonObject> fixtures = fixturesOn(universe);
        // An empty universe would let the loops below pass without checking anything.
        ASSERT_FALSE(fixtures.empty());
        std::set<QString> want;
        for (const QJsonObject& f : fixtures)
            want.insert(f[QStringLiteral("uid")].toString());
        // Comparing whole sets finds a UID that is missing as well as one that should not be
        // there.
        EXPECT_EQ(discover(universe), want);
        for (const QJsonObject& f : fixtures) {
            const QString uid = f[QStringLiteral("uid")].toString();
            SCOPED_TRACE(uid.toStdString());
            const ClientRun info = get(universe, uid, {QStringLiteral("device_info")});
            ASSERT_EQ(info.status, 0) << info.out.toStdString();
            const auto got = fields(info.out);
            // A missing line gives -1 and not 0, so that it cannot pass for the sub-device count
            // expected below. The map is const, hence find() instead of the index operator.
            const auto number = [&](const char* key) {
                const auto it = got.find(QLatin1String(key));
                return it == got.end() ? -1 : it->second.toLongLong();
            };
            EXPECT_EQ(number("Protocol Major"), 1) << info.out.toStdString();
            EXPECT_EQ(number("Protocol Minor"), 0);
            // The dump has the codes as the rig file does: "0x" and hex digits.
            const auto code = [&](const char* key) {
                // The client prints decimal numbers while the dump holds hex text: "0x0107" loses
                // its first two characters and is read in base 16 as 263.
                return f[QLatin1String(key)].toString().mid(2).toLongLong(nullptr, 16);
            };
            EXPECT_EQ(number("Device Model"), code("modelId"));
            EXPECT_EQ(number("Software Version"), code("softwareVersionId"));
            EXPECT_EQ(number("DMX Footprint"), f[QStringLiteral("footprint")].toInt());
            EXPECT_EQ(number("Current Personality"), f[QStringLiteral("personality")].toInt());
            EXPECT_EQ(number("Personality Count"),
                      f[QStringLiteral("personalities")].toArray().size());
            EXPECT_EQ(number("DMX Start Address"), f[QStringLiteral("startAddress")].toInt());
            EXPECT_EQ(number("Sub Device Count"), 0);
            const ClientRun label = get(universe, uid, {QStringLiteral("device_label")});
            // The whole output is compared, so an error message from the client would fail here
            // too, without a check of the status.
            EXPECT_EQ(label.out.trimmed(), f[QStringLiteral("deviceLabel")].toString());
        }
    }
}

TEST_F(Ola, SetsReadsLongAnswersAndShowsNacks) {
    const QString par = QStringLiteral("7FF1:00000102");
    const QString spot = QStringLiteral("7FF2:00000201");
    // Makes sure the fixture is on the universe before anything is set on it; otherwise each later
    // failure would only repeat that it is absent.
    ASSERT_EQ(discover(0).count(par), 1u);

    EXPECT_EQ(set(0, par, {QStringLiteral("dmx_start_address"), QStringLiteral("100")}).status, 0);
    EXPECT_EQ(set(0, par, {QStringLiteral("device_label"), QStringLiteral("Truss 3 left")}).status,
              0);
    EXPECT_EQ(set(0, par, {QStringLiteral("dmx_personality"), QStringLiteral("2")}).status, 0);
    // The values are read from the rig and not through OLA, to show that the SETs reached the
    // fixture. If it is not found, held stays empty and the checks below fail on 0 and on empty
    // text.
    QJsonObject held;
    for (const QJsonObject& f : fixturesOn(0))
        if (f[QStringLiteral("uid")].toString() == par)
            held = f;
    EXPECT_EQ(held[QStringLiteral("startAddress")].toInt(), 100);
    EXPECT_EQ(held[QStringLiteral("deviceLabel")].toString(), QStringLiteral("Truss 3 left"));
    // The footprint is not set directly: 4 is that of personality 2, so it shows that the change
    // of personality took effect.
    EXPECT_EQ(held[QStringLiteral("footprint")].toInt(), 4);
    const auto info = fields(get(0, par, {QStringLiteral("device_info")}).out);
    // at() throws when the line is missing, which the test framework reports as a failure.
    EXPECT_EQ(info.at(QStringLiteral("DMX Start Address")), QStringLiteral("100"));

    // SUPPORTED_PARAMETERS of the spot comes in ACK_OVERFLOW parts; olad
    // gathers them: 7 standard parameters and 130 of its own.
    const ClientRun supported = get(0, spot, {QStringLiteral("supported_parameters")});
    ASSERT_EQ(supported.status, 0);
    // The (?m) option lets ^ match at each line start, so this counts the lines that begin with a
    // four-digit PID: 7 + 130 = 137.
    EXPECT_EQ(supported.out.count(QRegularExpression(QStringLiteral("(?m)^\\s*0x[0-9a-f]{4}"))),
              137)
        << supported.out.toStdString();
    // The fixture's own parameters run from 0x8000, so the 130th is 0x8081. Finding it shows that
    // the end of the last part arrived.
    EXPECT_TRUE(supported.out.contains(QLatin1String("0x8081")));

    // The refusals are recognised by the text OLA prints for the NACK reason; the exit status is
    // not looked at.
    const ClientRun outOfRange =
        get(0, par, {QStringLiteral("dmx_personality_description"), QStringLiteral("9")});
    EXPECT_TRUE(outOfRange.out.contains(QLatin1String("Data out of range")))
        << outOfRange.out.toStdString();
    const ClientRun unknown = get(0, par, {QStringLiteral("lamp_hours")});
    EXPECT_TRUE(unknown.out.contains(QLatin1String("Unknown PID"))) << unknown.out.toStdString();
}

TEST_F(Ola, FullDiscoveryFollowsFixturesRemovedAndAdded) {
    const QString par = QStringLiteral("7FF1:00000102");
    // Discovers once before the change, so that olad has already listed the fixture that the
    // second discovery must no longer report.
    ASSERT_EQ(discover(0).count(par), 1u);
    ASSERT_TRUE(
        rig.control(QStringLiteral("fixture remove ") + par)[QStringLiteral("ok")].toBool());
    // No UID or start address is given, so the rig chooses both and the UID has to be read from
    // its reply.
    const QJsonObject added = rig.control(QStringLiteral("fixture add 10.77.0.10 1"));
    ASSERT_TRUE(added[QStringLiteral("ok")].toBool());
    const QString uid = added[QStringLiteral("uid")].toString();
    // The full comparison shows both halves of the change: the removed UID is gone and the new one
    // is present.
    const std::set<QString> now = discover(0);
    EXPECT_EQ(now, (std::set<QString>{QStringLiteral("7FF1:00000101"),
                                      QStringLiteral("7FF2:00000201"), uid}));
    const ClientRun info = get(0, uid, {QStringLiteral("device_info")});
    // The spot takes slots 17 to 32, so the next is 33. The address the removed fixture had, 9, is
    // not given out again.
    EXPECT_EQ(fields(info.out)[QStringLiteral("DMX Start Address")], QStringLiteral("33"))
        << "after the spot's 16 slots at 17: " << info.out.toStdString();
}

}  // namespace
