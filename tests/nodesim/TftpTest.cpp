// The boot loaders' TFTP server of the default rig, with independent clients:
// tftp-hpa's tftp as a technician types it, and curl for the blksize option.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <random>

#include "RigFixture.h"

using namespace nodesim_test;

namespace {

const QString kNode = QStringLiteral("10.77.0.11");  // zEPH4 PRO, firmware 4.2
constexpr int kVersionHiAt = 16;                     // ArtPollReply, then the minor version

// An exitCode of -1 stands for a client that crashed or was killed at the timeout, so it never
// passes for success.
struct ClientRun {
    int exitCode = -1;
    QString output;  // standard output and error
};

// The tests here share one path: makeFile() writes the upload, bootLoader() sets faults and
// switches the node over, a real client runs as a child process in dir, and the rig's own JSON
// state then tells what arrived. The client's view and the node's view are checked against each
// other, as either could look right alone.
class RigTftp : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that method alone, so this one
        // has to stop by itself before it sends commands to a rig that may not be up.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(control(QStringLiteral("set * pollDelay 0 50")));
    }

    // The node waits in its boot loader, with these faults.
    void bootLoader(const QStringList& faults = {}) {
        for (const QString& fault : faults)
            ASSERT_TRUE(control(QStringLiteral("set %1 %2").arg(kNode, fault)))
                << fault.toStdString();
        ASSERT_TRUE(rig.send(
            pkt::fromReply(pkt::header(pkt::kLegacy + 0x0100, 90), 0xC0, pkt::guard()), kNode));
        // Sending does not wait for the node to change over. A client started before firmwareMode
        // is true could meet a node without a TFTP server and time out, as the last test shows.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return rig.node(kNode)[QStringLiteral("firmwareMode")].toBool(); }, 3000));
    }

    // A file of `size` bytes in the test's directory.
    QByteArray makeFile(const QString& name, qsizetype size) {
        // Seeded with the size, so a given size yields the same bytes on every run and a failure
        // can be repeated.
        std::mt19937 random{unsigned(size)};
        QByteArray bytes(size, '\0');
        for (char& b : bytes)
            b = char(random());
        // The file is closed, and so flushed, when this object goes out of scope at the return;
        // the client started afterwards reads all of it.
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return bytes;
    }

    // Runs a client to its end or to the timeout. Input is queued at once and the channel closed
    // behind it, so a client that reads standard input meets the end of it instead of waiting for
    // more.
    ClientRun run(const QString& program, const QStringList& args, const QByteArray& input = {},
                  int timeoutMs = 30000) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // Clients print their errors on standard error; merged, one search of the output finds a
        // message wherever it was written.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        process.write(input);
        process.closeWriteChannel();
        // An event loop meanwhile: the rig's replies to this process's polls
        // do not matter, but its own socket must not overflow.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
            // After the kill the exit status is CrashExit, which the return below turns into -1.
            // The wait lets the process end before its output is read and the QProcess is
            // destroyed.
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAll())};
    }
    // tftp-hpa in its interactive form, the Help page's manual steps.
    ClientRun tftp(const QByteArray& commands) {
        // The added quit ends the interactive session; callers pass only the commands before it,
        // each with its newline.
        return run(QStringLiteral("tftp"), {kNode}, commands + "quit\n");
    }

    // Asks the rig anew on each call, so two calls can see different moments. Keep the returned
    // object where several values must belong together.
    QJsonObject tftpState() { return rig.node(kNode)[QStringLiteral("tftp")].toObject(); }
    // A null image turns into an empty object here, whose fields read as "" and 0. Tests for "no
    // image" therefore look at the raw value with isNull(), which is also false for a missing key.
    QJsonObject image() { return tftpState()[QStringLiteral("image")].toObject(); }
    static QString sha256(const QByteArray& bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    QTemporaryDir dir;
};

// 200 * 1024 + 3 bytes make 400 full blocks of 512 and a last one of 3 bytes, the short block that
// ends a TFTP transfer.
TEST_F(RigTftp, TftpHpaPutsTheImageAndTheNodeComesBackWithNewFirmware) {
    const QByteArray bytes = makeFile(QStringLiteral("firmware.bin"), 200 * 1024 + 3);
    bootLoader();
    const ClientRun put = tftp("binary\nput firmware.bin\n");
    ASSERT_EQ(put.exitCode, 0) << put.output.toStdString();
    QElapsedTimer sinceLastBlock;
    sinceLastBlock.start();
    EXPECT_EQ(image()[QStringLiteral("name")].toString(), "firmware.bin");
    EXPECT_EQ(image()[QStringLiteral("size")].toInt(), bytes.size());
    EXPECT_EQ(image()[QStringLiteral("sha256")].toString(), sha256(bytes));
    // No block size is negotiated in this session, so TFTP's default of 512 applies.
    EXPECT_EQ(image()[QStringLiteral("blockSize")].toInt(), 512);

    EXPECT_TRUE(rig.node(kNode)[QStringLiteral("firmwareMode")].toBool())
        << "it writes the image first";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !rig.node(kNode)[QStringLiteral("firmwareMode")].toBool(); }, 4000));
    // The clock started after the client had exited, so it reads slightly less than the time since
    // the last block. The node must stay in its boot loader for at least 1.5 s, and the wait above
    // gives up after 4 s.
    EXPECT_GE(sinceLastBlock.elapsed(), 1500);
    const std::vector<Received> replies = rig.exchange(pkt::poll(), kNode);
    ASSERT_EQ(replies.size(), 1u);
    // The upload is random bytes, yet the version rises from 4.2 to 4.3: byte 16 of the reply
    // holds the 4, byte 17 the 3.
    EXPECT_EQ(quint8(replies[0].data[kVersionHiAt]), 4);
    EXPECT_EQ(quint8(replies[0].data[kVersionHiAt + 1]), 3);
    EXPECT_EQ(rig.node(kNode)[QStringLiteral("firmware")].toString(), "4.3");
    EXPECT_EQ(image()[QStringLiteral("sha256")].toString(), sha256(bytes)) << "the image stays";
}

TEST_F(RigTftp, CurlGetsTheBlockSizeItAsksForWhereTheBootLoaderTakesOptions) {
    // 100 KiB is exactly 200 blocks of 512, so that transfer has to end with an empty block; at
    // 1468 it is 69 full blocks and one of 1108 bytes. Both endings are covered.
    const QByteArray bytes = makeFile(QStringLiteral("firmware.bin"), 100 * 1024);
    const QString url = QStringLiteral("tftp://%1/firmware.bin").arg(kNode);
    const struct {
        const char* options;  // tftpOptions
        QStringList curlOptions;
        bool uploads;
        // The size the node reports, not the one asked for. 1468 is the ceiling because 1468 data,
        // 4 TFTP, 8 UDP and 20 IP bytes fill a 1500-byte Ethernet payload.
        int blockSize;
    } cases[] = {
        {"on", {"--tftp-blksize", "1468"}, true, 1468},
        {"on", {"--tftp-blksize", "9000"}, true, 1468},  // one Ethernet frame at most
        {"off", {"--tftp-blksize", "1468"}, true, 512},
        {"refuse", {"--tftp-blksize", "1468"}, false, 0},
        {"refuse", {"--tftp-no-options"}, true, 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.options, c.curlOptions.join(' ')).toStdString());
        // Clears what the previous row left. The first "refuse" row expects no image, although the
        // "off" row before it has just uploaded one.
        ASSERT_TRUE(control(QStringLiteral("reset ") + kNode));
        bootLoader({QStringLiteral("tftpOptions ") + c.options});
        const ClientRun put = run(QStringLiteral("curl"), QStringList{"-sS", "-T", "firmware.bin"} +
                                                              c.curlOptions + QStringList{url});
        EXPECT_EQ(put.exitCode == 0, c.uploads) << put.output.toStdString();
        if (c.uploads) {
            EXPECT_EQ(image()[QStringLiteral("sha256")].toString(), sha256(bytes));
            EXPECT_EQ(image()[QStringLiteral("blockSize")].toInt(), c.blockSize);
        } else {
            EXPECT_TRUE(tftpState()[QStringLiteral("image")].isNull());
        }
    }
}

TEST_F(RigTftp, FaultsAndRefusalsReachTheClient) {
    // 16 KiB is 32 full blocks and an empty closing one, so block 5 lies well inside the transfer.
    const QByteArray bytes = makeFile(QStringLiteral("firmware.bin"), 16 * 1024);
    // The rows shorten tftp-hpa's waits with rexmt and timeout to stay within run()'s 30 s. With a
    // tenth of blocks and of acknowledgements lost independently, 1 - 0.9 * 0.9 = 19 % of round
    // trips fail, so 33 blocks need about eight repeats of one second. The read saves to copy.bin,
    // which leaves firmware.bin intact for later rows.
    const struct {
        const char* what;
        QStringList faults;
        QByteArray commands;  // for tftp-hpa
        const char* output;   // what tftp-hpa prints; empty: it succeeds
        const char* counter;  // of the rig's TFTP counters, above 0 after it
    } cases[] = {
        {"disk full at the request", {"tftpError 3"}, "binary\nput firmware.bin\n",
         "Error code 3: Disk full or allocation exceeded", "errors"},
        {"access violation at block 5", {"tftpError 2 5"}, "binary\nput firmware.bin\n",
         "Error code 2: Access violation", "errors"},
        {"netascii, without binary", {}, "put firmware.bin\n",
         "Error code 0: octet (binary) mode only", "errors"},
        {"a read", {}, "binary\nget firmware.bin copy.bin\n",
         "Error code 4: this boot loader takes writes only", "errors"},
        // tftp-hpa sends a block again after its own timeout only (RFC 1123
        // 4.2.3.1: not on a repeated acknowledgement).
        {"block 5 lost", {"tftpLoseBlock 5"}, "binary\nrexmt 1\nput firmware.bin\n", "",
         "blocksLost"},
        {"the acknowledgement of block 5 lost", {"tftpLoseAck 5"},
         "binary\nrexmt 1\nput firmware.bin\n", "", "acksLost"},
        {"a share of blocks and acknowledgements lost", {"tftpBlockLoss 0.1", "tftpAckLoss 0.1"},
         "binary\nrexmt 1\nput firmware.bin\n", "", "blocks"},
        {"silent after 4 blocks", {"tftpStopAfter 4"}, "binary\ntimeout 3\nput firmware.bin\n",
         "Transfer timed out", "blocks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(control(QStringLiteral("reset ") + kNode));
        bootLoader(c.faults);
        const ClientRun put = tftp(c.commands);
        // One snapshot taken as soon as the client has ended, for both the counter and the missing
        // image.
        const QJsonObject state = tftpState();
        EXPECT_GT(state[QStringLiteral("counters")].toObject()[QLatin1String(c.counter)].toInt(),
                  0);
        // Failing rows are judged by the text the client prints, not by its exit code, and must
        // leave no image even when blocks had already arrived.
        if (*c.output == '\0') {
            EXPECT_EQ(put.exitCode, 0) << put.output.toStdString();
            EXPECT_EQ(image()[QStringLiteral("sha256")].toString(), sha256(bytes));
        } else {
            EXPECT_TRUE(put.output.contains(QLatin1String(c.output))) << put.output.toStdString();
            EXPECT_TRUE(state[QStringLiteral("image")].isNull());
        }
    }
    // The silent node hangs in its boot loader; a reset brings it back.
    EXPECT_TRUE(tftpState()[QStringLiteral("silent")].toBool());
    // These checks read the state left by the last row, as no reset follows it. A new row goes
    // before "silent after 4 blocks", or they look at the wrong transfer.
    EXPECT_EQ(tftpState()[QStringLiteral("transfer")].toObject()[QStringLiteral("blocks")].toInt(),
              4);
    EXPECT_TRUE(rig.node(kNode)[QStringLiteral("firmwareMode")].toBool());
}

TEST_F(RigTftp, ANodeRunningItsFirmwareHasNoTftpServer) {
    makeFile(QStringLiteral("firmware.bin"), 1024);
    const ClientRun put = tftp("binary\ntimeout 2\nput firmware.bin\n");
    EXPECT_TRUE(put.output.contains(QLatin1String("Transfer timed out")))
        << put.output.toStdString();
    // A timeout alone could also come from a server that heard the request and kept quiet; a
    // request count of 0 rules that out.
    EXPECT_EQ(
        tftpState()[QStringLiteral("counters")].toObject()[QStringLiteral("requests")].toInt(), 0);
}

}  // namespace
