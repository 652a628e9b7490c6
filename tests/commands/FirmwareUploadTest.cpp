// The firmware upload's dialogue after the firmware command, with a fake
// upload: the file checks, the checks before sending, progress, Cancel, the
// outcomes in the dialogue and on the status line, and the node's next poll
// reply after a successful upload.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include "AddressFixture.h"
#include "commands/FirmwareUploadTexts.h"
#include "firmware/FirmwareImage.h"
#include "ui/FirmwareUploadDialog.h"

namespace zeph::testing {
namespace {

using firmware::UploadOutcome;
using Kind = UploadOutcome::Kind;

// The short name and address must match what zeph4Pro() gives the fixture's node, since the
// expected dialogue, status line and alert texts are built on this string.
const QString kName = "Stage L (192.168.1.50)";

// A test runs the firmware command, picks a file and clicks Upload; the fake upload then only
// records its request, and the test plays the transfer itself with report() and finish(). Nothing
// progresses between those calls, so the state of the dialogue can be checked at each point.
class FirmwareUploadTest : public AddressFixture {
protected:
    // open() clears the sent datagrams and the alerts once the node is selected, so counts in a
    // test start from zero. A test that needs other interfaces calls start() and open() again.
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test writes its files to an
        // invalid directory.
        ASSERT_TRUE(dir.isValid());
        start();
        open(node, extendedReply(node));
    }

    // The firmware command, confirmed; its dialogue.
    ui::FirmwareUploadDialog* command() {
        // The answer is queued before the click, because the confirmation is asked while click()
        // is still running.
        alerts->answer({"OK"});
        click("updateFirmwareButton");
        // Sessions are found by the node's address. None exists if the command was cancelled, and
        // the caller then gets null, so tests assert on the result before using it.
        commands::FirmwareUploadSession* session = app->firmwareUploads().session(node.ip);
        return session ? dynamic_cast<ui::FirmwareUploadDialog*>(&session->view()) : nullptr;
    }
    // A file of that many bytes, chosen in the file dialogue.
    QString choose(ui::FirmwareUploadDialog& dialog, const QString& name, qint64 size) {
        // The file really exists on disk with the wanted size, because the dialogue checks the
        // file itself and not just its name.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));  // zeros, without writing them
        file.close();
        // The scripted file dialogue returns this path when chooseFile is clicked, so it has to be
        // set first. An empty path stands for a cancelled file dialogue.
        dialogs->firmwarePath = path;
        dialog.chooseFile->click();
        return path;
    }
    // The dialogue with a 4 KiB file, uploading.
    ui::FirmwareUploadDialog* uploading() {
        ui::FirmwareUploadDialog* dialog = command();
        // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded
        // here and null is returned by hand for the caller to assert on.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        choose(*dialog, "firmware.bin", 4096);
        dialog->upload->click();
        EXPECT_NE(uploads.last(), nullptr);
        // Null also if the click on Upload started nothing, so a caller that gets a dialogue can
        // use uploads.last() directly.
        return uploads.last() ? dialog : nullptr;
    }
    QString status() const { return app->window().statusLine()->currentMessage(); }
    // Counts the datagrams sent since the last clearSent() whose byte 12 is 0xC0. The size test
    // guards the index, and the cast is needed because a signed char would hold 0xC0 as -64 and
    // never compare equal.
    int bootLoaderCommands() {
        int n = 0;
        for (const auto& s : sent()) n += s.datagram.size() > 12 && quint8(s.datagram[12]) == 0xC0;
        return n;
    }

    // Firmware 3.7; the test of a successful upload later lets the same node report 3.8.
    PollReply node = zeph4Pro(3, 7);
    QTemporaryDir dir;
};

TEST_F(FirmwareUploadTest, TheDialogueOpensAfterTheBootLoaderCommandAndCancelLeavesTheNodeThere) {
    // First the confirmation itself is refused, which must leave neither a session nor a sent
    // command.
    alerts->answer({"Cancel"});
    click("updateFirmwareButton");
    EXPECT_EQ(app->firmwareUploads().session(node.ip), nullptr) << "no command, no dialogue";

    ui::FirmwareUploadDialog* dialog = command();
    ASSERT_NE(dialog, nullptr);
    // Exactly one although the button was clicked twice: the cancelled attempt sent nothing.
    EXPECT_EQ(bootLoaderCommands(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Upload Firmware to " + kName);
    EXPECT_EQ(dialog->message->text(),
              kName + " waits in its boot loader. Choose the firmware file for its model and click "
                      "Upload.");
    EXPECT_EQ(dialog->note->text(),
              "Cancel leaves the node in its boot loader: to leave it, upload "
              "firmware or cycle its power.");
    EXPECT_TRUE(dialog->chooseFile->isEnabled());
    // No file has been chosen yet, so there is nothing to upload.
    EXPECT_FALSE(dialog->upload->isEnabled());

    // With no upload running, Cancel closes the dialogue at once, and the status line keeps the
    // warning about the node's state.
    dialog->cancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(status(), "No firmware uploaded to " + kName +
                            ": it stays in its boot loader until "
                            "firmware is uploaded or its power is cycled.");
    EXPECT_TRUE(uploads.made.isEmpty());
    QTest::qWait(0);  // the session goes once its dialogue is closed
    EXPECT_EQ(app->firmwareUploads().session(node.ip), nullptr);
}

TEST_F(FirmwareUploadTest, OnlyAFileThatPassesTheChecksCanBeUploaded) {
    ui::FirmwareUploadDialog* dialog = command();
    ASSERT_NE(dialog, nullptr);
    // The cases run in this order on one dialogue. The refused files come first, so Upload has to
    // become enabled again at "full.bin", and the last case leaves "one.bin" chosen for the steps
    // after the loop. The size limit is inclusive: 16 777 216 bytes pass and 16 777 217 don't.
    const struct {
        const char* what;
        QString name;
        qint64 size;      // -1: no such file
        QString message;  // empty: Upload is offered
    } cases[] = {
        {"missing", "none.bin", -1, dir.filePath("none.bin") + " does not exist."},
        {"empty", "empty.bin", 0, "empty.bin is empty."},
        {"above 16 MiB", "big.bin", firmware::kMaxImageBytes + 1,
         "big.bin holds 16 777 217 bytes; a firmware file is at most 16 MiB (16 777 216 bytes)."},
        {"16 MiB", "full.bin", firmware::kMaxImageBytes, {}},
        {"one byte", "one.bin", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // choose() would create the file, so for the missing one the path is set by hand.
        if (c.size < 0) {
            dialogs->firmwarePath = dir.filePath(c.name);
            dialog->chooseFile->click();
        } else {
            choose(*dialog, c.name, c.size);
        }
        // The path is shown for a refused file too, so the user can see which file the message is
        // about.
        EXPECT_EQ(dialog->file->text(), QFileInfo(dir.filePath(c.name)).absoluteFilePath());
        EXPECT_EQ(dialog->upload->isEnabled(), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialog->fileSummary->text(), firmware::byteCount(c.size));
            EXPECT_EQ(dialog->message->text(),
                      "Click Upload to send " + c.name + " to " + kName + ".");
        } else {
            EXPECT_EQ(dialog->message->text(), c.message);
        }
    }
    // A file dialogue cancelled changes nothing.
    dialogs->firmwarePath.clear();
    // The empty path acts as a cancelled choice, so the file and the enabled button from the last
    // case must survive it.
    dialog->chooseFile->click();
    EXPECT_TRUE(dialog->file->text().endsWith("one.bin"));
    EXPECT_TRUE(dialog->upload->isEnabled());

    // The file is checked again as it is sent.
    ASSERT_TRUE(QFile::remove(dir.filePath("one.bin")));
    // The file passed its check when it was chosen but is gone now. The click must notice that,
    // start no upload and disable the button until another file is chosen.
    dialog->upload->click();
    EXPECT_TRUE(uploads.made.isEmpty());
    EXPECT_TRUE(dialog->message->text().endsWith("one.bin does not exist."));
    EXPECT_FALSE(dialog->upload->isEnabled());
}

TEST_F(FirmwareUploadTest, TheUploadGoesToTheNodeWithProgressAndItsNewFirmwareIsRead) {
    ui::FirmwareUploadDialog* dialog = command();
    ASSERT_NE(dialog, nullptr);
    // 3000 bytes are not a multiple of the block size: two blocks of 1468 and a rest of 64.
    choose(*dialog, "firmware.bin", 3000);
    dialog->upload->click();
    FakeUpload* upload = uploads.last();
    ASSERT_NE(upload, nullptr);
    const firmware::UploadRequest& request = upload->requests.first();
    EXPECT_EQ(request.host, node.ip);
    EXPECT_EQ(request.port, 69);
    EXPECT_EQ(request.remoteName, "firmware.bin");
    // choose() makes the file by resizing it, so its content is all zeros.
    EXPECT_EQ(request.image, QByteArray(3000, '\0'));
    EXPECT_EQ(request.blockSize, 1468);
    EXPECT_EQ(request.limits.blockMs, 15000);
    // Both buttons are off while the upload runs, so the file can't be swapped and no second
    // upload started.
    EXPECT_FALSE(dialog->chooseFile->isEnabled());
    EXPECT_FALSE(dialog->upload->isEnabled());
    EXPECT_EQ(status(), "Uploading firmware.bin to " + kName + "…");

    upload->report(1468);
    EXPECT_EQ(dialog->progress->maximum(), 3000);
    EXPECT_EQ(dialog->progress->value(), 1468);
    // 1468 of 3000 is 48.9 %, and the percentage is rounded down.
    EXPECT_EQ(dialog->progressText->text(), "1 468 bytes of 3 000 bytes sent (48 %)");

    // The last number is the elapsed time in milliseconds: 1234 is shown as 1.2 s.
    UploadOutcome done{Kind::Uploaded, 3000, 3000, 1468, {}, {}, 1234};
    // Cleared before finish(), so that the first datagram found below is one sent because the
    // upload ended.
    link->clearSent();
    upload->finish(done);
    // The digest comes from the application's own FirmwareImage, so this checks that the message
    // shows the hash of the bytes sent, not the hash algorithm itself.
    const QString sha = firmware::FirmwareImage{{}, {}, QByteArray(3000, '\0')}.sha256();
    const QString uploaded =
        "Uploaded firmware.bin to " + kName + ": 3 000 bytes in 1.2 s, SHA-256 " + sha + ".";
    EXPECT_EQ(dialog->message->text(), uploaded);
    EXPECT_EQ(status(), uploaded);
    EXPECT_EQ(dialog->progress->value(), 3000);
    EXPECT_EQ(dialog->cancel->text(), "Close");
    // Unlike after the other outcomes, Upload stays off after a success, and the Cancel button
    // turns into Close.
    EXPECT_FALSE(dialog->upload->isEnabled());

    // The node is polled until it answers, and its answer is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent().isEmpty(); }, 2000));
    // The poll goes straight to the node's address; 0x2000 is the Art-Net poll.
    EXPECT_EQ(sent().first().host, node.ip);
    EXPECT_EQ(opCodeOf(sent().first().datagram), 0x2000);
    PollReply other = at(node, "192.168.1.70");
    other.shortName = "Other";
    // This reply comes before the node's own, to show that the dialogue waits for the right node
    // and not just for the next reply.
    list(other);
    EXPECT_EQ(dialog->message->text(), uploaded) << "another node's reply";
    // Its new firmware may take another address (DHCP): the node is its MAC.
    PollReply restarted = node;
    restarted.ip = "192.168.1.60";
    restarted.firmwareLo = 8;
    // The copy keeps the node's MAC, so it is recognised at its new address. The message then
    // names the node without an address and reports 3.8 where it was 3.7.
    list(restarted);
    EXPECT_EQ(dialog->message->text(), "Stage L now reports firmware 3.8");
    EXPECT_EQ(status(), "Stage L now reports firmware 3.8");
    dialog->cancel->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(FirmwareUploadTest, EachOutcomeSaysWhatHappenedAndWhereTheNodeIs) {
    // Ends the expected messages for refused, cancelled and failed uploads. An upload without an
    // answer gets noAnswerAdvice() instead.
    const QString stays =
        "It stays in its boot loader: upload again, or cycle its power to leave it.";
    // The outcomes are handed to the fake as they are. They show that a refusal names the bytes
    // sent only if there were some, that a code without a name and without a text becomes just "a
    // TFTP error", and that 15000 ms is shown as 15 s.
    const struct {
        const char* what;
        UploadOutcome outcome;
        QString message;
    } cases[] = {
        {"refused",
         {Kind::Refused, 4096, 1468, 1468, {3, "no room"}, {}, 10},
         kName +
             " refused the upload after 1 468 bytes of 4 096 bytes: Disk full or allocation "
             "exceeded (TFTP error 3): \u201Cno room\u201D. " +
             stays},
        {"refused by a code without a name",
         {Kind::Refused, 4096, 0, 0, {-1, {}}, {}, 10},
         kName + " refused the upload: a TFTP error. " + stays},
        {"no answer",
         {Kind::NoAnswer, 4096, 0, 0, {}, {}, 15000},
         "No answer from the boot loader of " + kName +
             " for 15 s (0 bytes of 4 096 bytes sent). " +
             commands::FirmwareUploadTexts::noAnswerAdvice()},
        {"cancelled",
         {Kind::Cancelled, 4096, 2936, 1468, {}, {}, 10},
         "Upload to " + kName + " cancelled (2 936 bytes of 4 096 bytes sent). " + stays},
        {"failed",
         {Kind::Failed, 4096, 0, 0, {}, "Couldn't bind", 10},
         "Upload to " + kName + " failed (0 bytes of 4 096 bytes sent): Couldn't bind. " + stays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::FirmwareUploadDialog* dialog = uploading();
        ASSERT_NE(dialog, nullptr);
        uploads.last()->finish(c.outcome);
        EXPECT_EQ(dialog->message->text(), c.message);
        EXPECT_EQ(status(), c.message);
        // The chosen file stays valid after a failed upload, so it can be sent again without
        // choosing it anew.
        EXPECT_TRUE(dialog->upload->isEnabled()) << "another try";
        EXPECT_EQ(dialog->cancel->text(), "Cancel");
        // Nothing runs any more, so this closes the dialogue before the next round gives the
        // command again.
        dialog->cancel->click();
    }
}

TEST_F(FirmwareUploadTest, CancelAndEscapeAskTheUploadToStopAndTheDialogueStays) {
    ui::FirmwareUploadDialog* dialog = uploading();
    ASSERT_NE(dialog, nullptr);
    FakeUpload* upload = uploads.last();
    dialog->cancel->click();
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The button and Escape each pass on one request. The fake doesn't end by itself, so the
    // dialogue has to stay open until the outcome arrives.
    EXPECT_EQ(upload->cancels, 2);
    EXPECT_TRUE(dialog->isVisible());
    upload->finish({Kind::Cancelled, 4096, 0, 0, {}, {}, 10});
    EXPECT_TRUE(dialog->message->text().startsWith("Upload to " + kName + " cancelled"));
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);  // nothing runs: it closes
    EXPECT_FALSE(dialog->isVisible());
    // The second Escape closed the dialogue and asked nothing more of the finished upload.
    EXPECT_EQ(upload->cancels, 2);
}

TEST_F(FirmwareUploadTest, QuittingDuringAnUploadAsksFirst) {
    // The window has to be visible first, or the visibility checks after close() would prove
    // nothing.
    app->window().show();
    ui::FirmwareUploadDialog* dialog = uploading();
    ASSERT_NE(dialog, nullptr);
    // Cancel comes first because it leaves the window open, so that Quit can then be tried on the
    // same upload.
    for (const QString answer : {"Cancel", "Quit"}) {
        SCOPED_TRACE(answer.toStdString());
        alerts->clear();
        alerts->answer({answer});
        app->window().close();
        // A fatal check, because the lines below index the first alert.
        ASSERT_EQ(alerts->shown().size(), 1);
        EXPECT_EQ(alerts->shown()[0].message, "Firmware Upload Under Way");
        EXPECT_EQ(alerts->shown()[0].informativeText,
                  "An upload to " + kName + " is under way.\rQuitting stops it: the device may "
                  "stay in its boot loader until an upload completes.");
        EXPECT_EQ(alerts->shown()[0].buttons, QStringList({"Cancel", "Quit"}));
        EXPECT_EQ(app->window().isVisible(), answer == "Cancel");
    }
    // Once it has ended, nothing is asked.
    app->window().show();
    uploads.last()->finish({Kind::NoAnswer, 4096, 0, 0, {}, {}, 15000});
    // Removes the question from the Quit round, so the list holds only what this last close()
    // shows.
    alerts->clear();
    app->window().close();
    EXPECT_TRUE(alerts->shown().isEmpty());
    EXPECT_FALSE(app->window().isVisible());
}

TEST_F(FirmwareUploadTest, TheFirmwareCommandRefusesWhileItsNodesUploadRuns) {
    ui::FirmwareUploadDialog* dialog = uploading();
    ASSERT_NE(dialog, nullptr);
    alerts->clear();
    alerts->answer({"OK"});
    click("updateFirmwareButton");
    // The whole list is compared: the refusal is the only alert, so the confirmation was not even
    // asked.
    EXPECT_EQ(alerts->shown(), QList<discovery::Alert>{discovery::Alert::refusal(
                                   "Firmware Upload Under Way",
                                   "An upload to " + kName +
                                       " is under way.\rWait for it to end, or cancel it "
                                       "in its window.")});
    // Still the one command sent by uploading(); the refused click added none.
    EXPECT_EQ(bootLoaderCommands(), 1);
    EXPECT_EQ(uploads.made.size(), 1);

    // Once it has ended, the command runs again, with a fresh dialogue.
    uploads.last()->finish({Kind::NoAnswer, 4096, 0, 0, {}, {}, 15000});
    ui::FirmwareUploadDialog* again = command();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(bootLoaderCommands(), 2);
    // The new dialogue has not taken over the file of the earlier one.
    EXPECT_FALSE(again->upload->isEnabled());
}

TEST_F(FirmwareUploadTest, TheUploadGoesOnlyInsideTheSelectedInterfacesSubnet) {
    // Starts a second application in place of the one from SetUp(). The node's address lies in the
    // /24 subnet of eth0 and outside that of eth1.
    start({interfaceEntry("eth0", "192.168.1.20"), interfaceEntry("eth1", "10.0.0.20")});
    open(node, extendedReply(node));
    ui::FirmwareUploadDialog* dialog = command();
    ASSERT_NE(dialog, nullptr);
    choose(*dialog, "firmware.bin", 4096);
    ASSERT_TRUE(dialog->upload->isEnabled());

    // Selects eth1 after the file was accepted, so only the check made at the click on Upload can
    // notice the change.
    app->window().findChild<QComboBox*>("ipSelect")->setCurrentIndex(1);
    app->discovery().interfaceIPSelector();
    alerts->clear();
    dialog->upload->click();
    EXPECT_EQ(alerts->shown(), QList<discovery::Alert>{discovery::Alert::refusal(
                                   "Device Is Outside Network Subnet Range",
                                   "Change your network settings to match the device.")});
    EXPECT_TRUE(uploads.made.isEmpty());
    // The file is still good, so the upload can be tried again once the interface fits.
    EXPECT_TRUE(dialog->upload->isEnabled());
}

}  // namespace
}  // namespace zeph::testing
