// The firmware upload end to end: the real program, its TFTP upload and UDP
// endpoint against the default rig's FOH Bridge (zEPH4 PRO, firmware 4.2) in
// the private network, driven through the upload dialogue.

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <random>

#include "LiveApp.h"
#include "ui/FirmwareUploadDialog.h"

namespace zeph::testing {
namespace {

// Each test puts the rig's node into its boot loader with chosen faults, uploads random bytes
// through the dialogue, and compares what the status line and dialogue say with what the rig
// recorded. upload() builds on bootLoader() and makeFile() and returns while the transfer is still
// running, so each test waits for its own ending. The digest kept in sha ties the file sent to the
// image the rig holds. The helpers note failures with EXPECT and may return nullptr, so a test
// must assert the pointer before using it.
const QString kNode = "10.77.0.11";
const QString kName = "FOH Bridge (10.77.0.11)";

class FirmwareUploadE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp() at once, so live stays null and the test body does not
        // run.
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset"));
        ASSERT_TRUE(RigControl::ok("set * pollDelay 0 50"));
        live = std::make_unique<LiveApp>();
    }

    // The firmware command, confirmed: the node waits in its boot loader,
    // with these faults, and its upload dialogue is open.
    ui::FirmwareUploadDialog* bootLoader(const QStringList& faults = {}) {
        // The faults go in before the firmware command, so they already hold when the transfer
        // begins.
        for (const QString& fault : faults)
            EXPECT_TRUE(RigControl::ok("set " + kNode + " " + fault));
        EXPECT_TRUE(live->open(kNode));
        // The answer must be in place before the click that raises the question.
        live->alerts->answer({"OK"});
        live->click("updateFirmwareButton");
        EXPECT_TRUE(QTest::qWaitFor([] { return rigNode(kNode)["firmwareMode"].toBool(); }, 3000));
        commands::FirmwareUploadSession* session = live->app->firmwareUploads().session(kNode);
        // A missing session and a view of another type both end as nullptr here, which the check
        // below reports.
        auto* dialog =
            session ? dynamic_cast<ui::FirmwareUploadDialog*>(&session->view()) : nullptr;
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->windowTitle(), "Upload Firmware to " + kName);
        }
        return dialog;
    }

    // A file of random bytes; its SHA-256 in hex.
    QByteArray makeFile(qsizetype size) {
        // Seeded with the size, so a given size yields the same bytes on every run and a failure
        // can be repeated.
        std::mt19937 random{unsigned(size)};
        QByteArray bytes(size, '\0');
        for (char& b : bytes) b = char(random());
        QFile file(dir.filePath("firmware.bin"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Must be set before upload() clicks chooseFile. The file itself is flushed and closed
        // when the local QFile goes out of scope on return.
        live->dialogs->firmwarePath = file.fileName();
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }

    // The node in its boot loader with these faults, and a file of `size`
    // random bytes uploading to it from its dialogue; nullptr when that failed.
    ui::FirmwareUploadDialog* upload(const QStringList& faults, qsizetype size) {
        ui::FirmwareUploadDialog* dialog = bootLoader(faults);
        if (!dialog) return nullptr;
        sha = makeFile(size);
        dialog->chooseFile->click();
        EXPECT_TRUE(dialog->upload->isEnabled()) << dialog->message->text().toStdString();
        dialog->upload->click();
        EXPECT_FALSE(dialog->upload->isEnabled());
        return dialog;
    }

    static QJsonObject rigTftp() { return rigNode(kNode)["tftp"].toObject(); }

    QTemporaryDir dir;
    QByteArray sha;  // of the file uploaded
    std::unique_ptr<LiveApp> live;
};

TEST_F(FirmwareUploadE2ETest, OneMiBReachesTheNodeByteForByteAndItReportsItsNewFirmware) {
    ui::FirmwareUploadDialog* dialog = upload({}, 1024 * 1024);
    ASSERT_NE(dialog, nullptr);
    // Only the beginning of the status is matched; the digest is looked for separately in the same
    // text.
    ASSERT_TRUE(live->status("Uploaded firmware.bin to " + kName + ": 1 048 576 bytes in", 20000))
        << live->status().toStdString();
    EXPECT_TRUE(live->status().contains("SHA-256 " + sha)) << live->status().toStdString();
    EXPECT_EQ(rigTftp()["image"].toObject()["sha256"].toString().toLatin1(), sha);
    // TFTP's default block is 512 bytes, so 1468 shows that a larger size was negotiated. The 1
    // 048 576 bytes then make 714 full blocks and a last one of 424.
    EXPECT_EQ(rigTftp()["image"].toObject()["blockSize"].toInt(), 1468);
    EXPECT_EQ(dialog->progress->value(), dialog->progress->maximum());
    EXPECT_EQ(dialog->cancel->text(), "Close");

    // Two seconds later the node restarts into the new firmware and answers.
    ASSERT_TRUE(live->status("FOH Bridge now reports firmware 4.3", 15000))
        << live->status().toStdString();
    EXPECT_EQ(dialog->message->text(), "FOH Bridge now reports firmware 4.3");
    discovery::NodeList& nodes = live->app->discovery().nodes();
    EXPECT_FALSE(nodes.isInBootLoader(nodes.indexOf(kNode)));
    dialog->cancel->click();  // Close
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(FirmwareUploadE2ETest, TenPerCentOfTheBlocksLostStillComplete) {
    ASSERT_NE(upload({"tftpBlockLoss 0.1"}, 128 * 1024), nullptr);
    ASSERT_TRUE(live->status("Uploaded firmware.bin to " + kName, 60000))
        << live->status().toStdString();
    EXPECT_EQ(rigTftp()["image"].toObject()["sha256"].toString().toLatin1(), sha);
    // Guards against a pass without any loss. 128 KiB is 90 blocks of 1468 bytes, so about nine
    // should go missing.
    EXPECT_GT(rigTftp()["counters"].toObject()["blocksLost"].toInt(), 0);
}

TEST_F(FirmwareUploadE2ETest, TheNodesTftpErrorIsShownByName) {
    ui::FirmwareUploadDialog* dialog = upload({"tftpError 3 4"}, 64 * 1024);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(live->status(kName + " refused the upload after ", 10000))
        << live->status().toStdString();
    const QString error =
        ": Disk full or allocation exceeded (TFTP error 3): \u201CDisk full or allocation "
        "exceeded\u201D.";
    EXPECT_TRUE(live->status().contains(error)) << live->status().toStdString();
    EXPECT_TRUE(dialog->message->text().contains(error));
    EXPECT_TRUE(dialog->message->text().contains("It stays in its boot loader"));
    // The node is still in its boot loader, so a retry needs no second firmware command.
    EXPECT_TRUE(dialog->upload->isEnabled()) << "another try";
    EXPECT_TRUE(rigNode(kNode)["firmwareMode"].toBool());
}

TEST_F(FirmwareUploadE2ETest, ANodeThatStopsAnsweringEndsInNoAnswerWithinTheBlockLimit) {
    ui::FirmwareUploadDialog* dialog = upload({"tftpStopAfter 3"}, 64 * 1024);
    ASSERT_NE(dialog, nullptr);
    QElapsedTimer clock;  // from the click on Upload
    clock.start();
    const QString noAnswer = "No answer from the boot loader of " + kName + " for 15 s";
    ASSERT_TRUE(live->status(noAnswer, 20000)) << live->status().toStdString();
    // The clock starts only after upload() has returned, slightly after the click, hence a lower
    // bound under 15 s. The wait above runs to 20 s, so an ending that is a little late fails on
    // the upper bound instead.
    EXPECT_GE(clock.elapsed(), 14000);
    EXPECT_LT(clock.elapsed(), 18000);
    EXPECT_TRUE(dialog->message->text().contains("no firewall blocks UDP port 69"));
    EXPECT_EQ(rigTftp()["transfer"].toObject()["blocks"].toInt(), 3);
}

TEST_F(FirmwareUploadE2ETest, CancelStopsTheTransferAndTheNodeStaysInItsBootLoader) {
    // 64 KiB needs 45 blocks, so stopping after 6 keeps the transfer unfinished while the test
    // acts on it.
    ui::FirmwareUploadDialog* dialog = upload({"tftpStopAfter 6"}, 64 * 1024);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->progress->value() > 0; }, 5000));

    // One upload at a time: the firmware command refuses meanwhile.
    live->click("updateFirmwareButton");
    ASSERT_FALSE(live->alerts->shown().isEmpty());
    EXPECT_EQ(live->alerts->shown().last().message, "Firmware Upload Under Way");
    // The single event is the one from bootLoader(): the refused command sent the node nothing.
    EXPECT_EQ(eventsOf(rigEvents(kNode), "bootloader").size(), 1);

    QElapsedTimer clock;
    clock.start();
    // The same button has two roles: during a transfer it cancels and leaves the dialogue open,
    // afterwards it closes it.
    dialog->cancel->click();
    ASSERT_TRUE(live->status("Upload to " + kName + " cancelled", 3000))
        << live->status().toStdString();
    // Far below the 15 s no-answer limit, so cancelling does not wait for the silent node.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(live->status().endsWith(
        "It stays in its boot loader: upload again, or cycle its power to leave it."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(rigNode(kNode)["firmwareMode"].toBool());
    EXPECT_TRUE(rigTftp()["image"].isNull());

    dialog->cancel->click();  // now it closes
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(live->status().contains("stays in its boot loader"))
        << live->status().toStdString();
}

}  // namespace
}  // namespace zeph::testing
