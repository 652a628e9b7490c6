// The firmware upload (libcurl's TFTP) on the private network: against an
// independent server, tftpd-hpa's in.tftpd at an address of its own on the
// computer side, and against the rig's boot loaders.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <functional>
#include <optional>
#include <random>

#include "e2e/RigControl.h"
#include "firmware/FirmwareImage.h"
#include "firmware/TftpUpload.h"
#include "protocol/ArtNetNode.h"

namespace zeph::firmware {
namespace {

using testing::RigControl;
using Kind = UploadOutcome::Kind;

// Runs real TFTP uploads and compares what the receiving side holds with what was sent. The tests
// go through upload(), which starts a TftpUpload, turns the event loop until the finished signal
// and returns the outcome with the progress counts. The receiver is either a Tftpd object, whose
// directory is read directly, or the rig's node, which is asked over RigControl for the digest and
// counters of its image. A node must first be put into its boot loader by bootLoader(), and a
// Tftpd must report no problem before anything is sent to it.
const QString kServer = QStringLiteral("10.77.250.1");  // in.tftpd's own address
const QString kNode = QStringLiteral("10.77.0.11");     // the default rig's zEPH4 PRO

// A fixed seed gives the same bytes on every run. Random content, unlike a repeated pattern, makes
// a lost, doubled or shifted block show in the digest.
QByteArray randomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes) b = char(random());
    return bytes;
}

QByteArray sha256(const QByteArray& bytes) { return FirmwareImage{{}, {}, bytes}.sha256(); }

// in.tftpd in the foreground, serving a directory of its own at kServer:69.
class Tftpd {
public:
    // A failed start does not throw: it leaves a text in problem(), which the tests assert to be
    // empty before they upload.
    explicit Tftpd(const QStringList& options) {
        // With "replace" the command also succeeds when the address is already there, so one
        // server after another can run it. The destructor leaves the address in place.
        QProcess::execute("ip", {"addr", "replace", kServer + "/16", "dev",
                                 qEnvironmentVariable("PRIVNET_IFACE")});
        const QString program = QStandardPaths::findExecutable("in.tftpd", {"/usr/sbin", "/sbin"});
        if (program.isEmpty()) {
            m_problem = "no in.tftpd: scripts/setup installs tftpd-hpa";
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The preloaded library answers the server's group calls with success without changing a
        // group.
        env.insert("LD_PRELOAD", ZEPH_GROUPS_SHIM);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        // -L keeps the server in the foreground, so m_process is the server itself and can be
        // watched and ended. -s makes m_dir its root, so the plain name firmware.bin lands there.
        // It stays root because a QTemporaryDir is open to its owner only.
        m_process.start(program, QStringList{"-4", "-L", "-u", "root", "-s", m_dir.path(), "-a",
                                             kServer + ":69"} +
                                     options);
        // Bound once this socket can no longer take the port.
        const bool bound = QTest::qWaitFor(
            [&] {
                QUdpSocket probe;
                // Both halves are needed: a failed bind alone could come from another holder of
                // the port, and a running process may not have bound yet. The probe is made anew
                // for each try, so a bind that succeeds is given up at once.
                return m_process.state() == QProcess::Running &&
                       !probe.bind(QHostAddress(kServer), 69);
            },
            5000);
        if (!bound) m_problem = "in.tftpd did not start: " + m_process.errorString();
    }
    // Waits for the process to end, so that port 69 is free for the next server of a loop; one
    // that ignores the request for 3 s is killed.
    ~Tftpd() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) m_process.kill();
        m_process.waitForFinished(1000);
    }
    const QString& problem() const { return m_problem; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A file that cannot be opened reads as empty, so a missing upload shows up as a digest that
    // differs.
    QByteArray file(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    // Declared before the process, so it is destroyed after it: the directory outlives the server.
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_problem;
};

// An upload as the caller saw it.
struct Sent {
    UploadOutcome outcome;
    QList<qint64> progress;  // the sent counts reported
};

// Uploads and waits for the outcome; `during` runs at each progress report.
Sent upload(const QString& host, const QByteArray& image, UploadLimits limits,
            const std::function<void(Upload&)>& during = {}) {
    TftpUpload upload;
    Sent run;
    std::optional<UploadOutcome> outcome;
    // Both handlers are connected before start(), so no early signal is missed.
    QObject::connect(&upload, &Upload::progress, [&](qint64 sent, qint64 total) {
        EXPECT_EQ(total, image.size());
        run.progress << sent;
        // Runs inside the signal, so it may cancel the upload while that is reporting.
        if (during) during(upload);
    });
    QObject::connect(&upload, &Upload::finished, [&](const UploadOutcome& o) { outcome = o; });
    upload.start({host, kTftpPort, "firmware.bin", image, kPreferredBlockSize, limits});
    EXPECT_TRUE(upload.isRunning());
    // The wait outlasts the upload's own total limit by 5 s, so the upload gets to end itself
    // first. With a total of 10000 ms it lasts up to 15000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, limits.totalMs + 5000));
    EXPECT_FALSE(upload.isRunning());
    if (outcome) run.outcome = *outcome;
    return run;
}

Sent upload(const QString& host, const QByteArray& image) {
    return upload(host, image, UploadLimits::forSize(image.size()));
}

class TftpUploadE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("NODESIM_CONTROL"))
            GTEST_SKIP() << "runs on the private network: scripts/privnet -- firmware_e2e";
    }
    // The rig node at kNode waits in its boot loader, with these faults.
    void bootLoader(const QStringList& faults = {}) {
        // The reset comes first, since it would otherwise undo the faults; the faults come before
        // the packet, so they are in force when the boot loader starts.
        ASSERT_TRUE(RigControl::ok("reset " + kNode));
        for (const QString& fault : faults)
            ASSERT_TRUE(RigControl::ok("set " + kNode + " " + fault));
        const protocol::Datagram packet = protocol::ArtNetNode().CreateSettingsBootLoaderPacket();
        QUdpSocket socket;
        socket.writeDatagram(reinterpret_cast<const char*>(packet.data()), qint64(packet.size()),
                             QHostAddress(kNode), 6454);
        // A datagram brings no sign of its arrival, so the rig is asked until the node reports
        // firmware mode.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return RigControl::node(kNode)["firmwareMode"].toBool(); }, 3000));
    }
    static QJsonObject rigImage() {
        return RigControl::node(kNode)["tftp"].toObject()["image"].toObject();
    }
};

TEST_F(TftpUploadE2ETest, AFileReachesTftpdByteForByteInTheBlocksTheServerAgrees) {
    // 1 MiB is exactly 2048 blocks of 512 bytes, so with default blocks the transfer must end with
    // an empty one.
    const QByteArray image = randomBytes(1024 * 1024, 1);
    const struct {
        const char* what;
        QStringList options;
        int blockSize;
    } cases[] = {
        {"blksize acknowledged", {}, kPreferredBlockSize},
        {"the option acknowledgement without blksize", {"-r", "blksize"}, kDefaultBlockSize},
        {"no option acknowledgement at all",
         {"-r", "blksize", "-r", "tsize", "-r", "timeout"},
         kDefaultBlockSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // -c lets the server create the file, and each -r makes it ignore one option. Every case
        // has a new server and an empty directory, so no earlier upload can pass for this one.
        Tftpd server(QStringList{"-c"} + c.options);
        ASSERT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
        const Sent run = upload(kServer, image);
        EXPECT_EQ(run.outcome.kind, Kind::Uploaded) << run.outcome.detail.toStdString();
        EXPECT_EQ(run.outcome.sent, image.size());
        EXPECT_EQ(run.outcome.blockSize, c.blockSize);
        EXPECT_EQ(sha256(server.file("firmware.bin")), sha256(image));
        ASSERT_FALSE(run.progress.isEmpty());
        // Equal neighbours pass: a count may be reported twice but must not fall.
        EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
        EXPECT_EQ(run.progress.last(), image.size());
    }
}

TEST_F(TftpUploadE2ETest, TheServersErrorsAreNamedWithTheirText) {
    const QByteArray image = randomBytes(4096, 2);
    {
        SCOPED_TRACE("no file to write and none may be created");
        // Without -c the server only overwrites files that exist, and its directory is empty.
        Tftpd server({});
        ASSERT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
        const UploadOutcome outcome = upload(kServer, image).outcome;
        EXPECT_EQ(outcome.kind, Kind::Refused);
        EXPECT_EQ(outcome.error.code, 1);
        EXPECT_EQ(tftpErrorName(outcome.error.code), "File not found");
        EXPECT_EQ(outcome.sent, 0);
    }
    {
        SCOPED_TRACE("a file that only its owner may write");
        Tftpd server({"-c"});
        ASSERT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
        QFile existing(server.path("firmware.bin"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        // The server checks the file's mode itself and wants it writable by everyone, so it
        // refuses although it runs as root.
        existing.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const UploadOutcome outcome = upload(kServer, image).outcome;
        EXPECT_EQ(outcome.kind, Kind::Refused);
        EXPECT_EQ(outcome.error.code, 2);
        EXPECT_EQ(tftpErrorName(outcome.error.code), "Access violation");
        EXPECT_EQ(outcome.error.text, "File must have global write permissions");
    }
}

TEST_F(TftpUploadE2ETest, AnAddressWithoutServerIsNoAnswerWithinTheBlockLimit) {
    // The address is assigned here too, so the test does not depend on an earlier server having
    // done it.
    QProcess::execute(
        "ip", {"addr", "replace", kServer + "/16", "dev", qEnvironmentVariable("PRIVNET_IFACE")});
    const UploadLimits limits{2000, 10000};
    const UploadOutcome outcome = upload(kServer, randomBytes(4096, 3), limits).outcome;
    EXPECT_EQ(outcome.kind, Kind::NoAnswer);
    EXPECT_EQ(outcome.sent, 0);
    // The block limit, not the total, must end the upload: for 2000 ms the outcome has to come
    // from 1900 ms to just under 4500 ms.
    EXPECT_GE(outcome.elapsedMs, limits.blockMs - 100);
    EXPECT_LT(outcome.elapsedMs, limits.blockMs + 2500);
}

// A boot loader of RFC 1350 alone gets 512-byte blocks; one that refuses
// options (RFC 2347's error 8) gets the request again without them.
TEST_F(TftpUploadE2ETest, ABootLoaderWithoutOptionsGetsTheDefaultBlocks) {
    // 307207 bytes make 600 full blocks of 512 and a last one of 7, so the short final block is
    // covered too.
    const QByteArray image = randomBytes(300 * 1024 + 7, 4);
    for (const char* options : {"off", "refuse"}) {
        SCOPED_TRACE(options);
        bootLoader({QStringLiteral("tftpOptions ") + options});
        const UploadOutcome outcome = upload(kNode, image).outcome;
        EXPECT_EQ(outcome.kind, Kind::Uploaded) << outcome.detail.toStdString();
        EXPECT_EQ(outcome.blockSize, kDefaultBlockSize);
        EXPECT_EQ(rigImage()["sha256"].toString().toLatin1(), sha256(image));
        EXPECT_EQ(rigImage()["blockSize"].toInt(), kDefaultBlockSize);
        const QJsonObject counters =
            RigControl::node(kNode)["tftp"].toObject()["counters"].toObject();
        // The refused first request counts as an error, but only the repeated one counts as a
        // transfer.
        EXPECT_EQ(counters["errors"].toInt(), QByteArray(options) == "refuse" ? 1 : 0);
        EXPECT_EQ(counters["transfers"].toInt(), 1);
    }
}

// A boot loader that does not get a block sends its last packet again. When
// that is its option acknowledgement (the first block lost), libcurl starts
// over at block 1, which must then hold the first bytes again.
TEST_F(TftpUploadE2ETest, ABlockTheNodeDidNotGetGoesAgainWithTheSameBytes) {
    const QByteArray image = randomBytes(200 * 1024 + 11, 6);
    const struct {
        const char* what;
        QStringList faults;
    } cases[] = {
        {"the first block, after the option acknowledgement", {"tftpLoseBlock 1"}},
        {"the first block, after a plain acknowledgement", {"tftpLoseBlock 1", "tftpOptions off"}},
        {"a later block", {"tftpLoseBlock 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bootLoader(c.faults);
        const UploadOutcome outcome = upload(kNode, image).outcome;
        EXPECT_EQ(outcome.kind, Kind::Uploaded) << outcome.detail.toStdString();
        EXPECT_EQ(outcome.sent, image.size());
        // An upload that went on from later bytes after the loss could still end as Uploaded; the
        // digest shows that it did not.
        EXPECT_EQ(rigImage()["sha256"].toString().toLatin1(), sha256(image));
        const QJsonObject counters =
            RigControl::node(kNode)["tftp"].toObject()["counters"].toObject();
        EXPECT_EQ(counters["blocksLost"].toInt(), 1);
        // At least one, as the number of packets sent again depends on timing.
        EXPECT_GE(counters["resent"].toInt(), 1);
    }
}

TEST_F(TftpUploadE2ETest, CancelEndsAnUploadTheNodeNoLongerAnswersAtOnce) {
    bootLoader({"tftpStopAfter 5"});
    bool cancelled = false;
    const Sent run =
        upload(kNode, randomBytes(64 * 1024, 5), UploadLimits{15000, 60000}, [&](Upload& upload) {
            // Progress can be reported again after the first time, and the upload is to be
            // cancelled once.
            if (cancelled) return;
            cancelled = true;
            upload.cancel();
        });
    EXPECT_EQ(run.outcome.kind, Kind::Cancelled);
    EXPECT_LT(run.outcome.sent, 64 * 1024);
    // The block limit here is 15000 ms, so an end before 2000 ms can only come from the cancel.
    EXPECT_LT(run.outcome.elapsedMs, 2000) << "well before the block limit";
}

}  // namespace
}  // namespace zeph::firmware
