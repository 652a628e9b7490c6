/*
 * Builds the sentences that the upload dialogue and the status line show. Each function only
 * formats its arguments and keeps no state. The longest, outcome(), picks a sentence by the kind
 * of result and closes the unsuccessful ones with advice shared through stays() and
 * noAnswerAdvice().
 */
#include "commands/FirmwareUploadTexts.h"

#include "discovery/QtText.h"
#include "firmware/FirmwareImage.h"

namespace zeph::commands {

using firmware::byteCount;
using firmware::UploadOutcome;

namespace {

// A whole sentence with its full stop, so callers put it after a finished sentence and add no
// punctuation.
QString stays() {
    return QStringLiteral("It stays in its boot loader: upload again, or cycle its power to "
                          "leave it.");
}

// "15" or "2.3".
QString seconds(qint64 ms) {
    // Whole seconds lose the decimal and others keep one: 15000 gives "15", 2345 gives "2.3" and
    // 999 gives "1.0".
    return ms % 1000 == 0 ? QString::number(ms / 1000)
                          : QString::number(double(ms) / 1000.0, 'f', 1);
}

}  // namespace

QString FirmwareUploadTexts::title(const QString& node) {
    return QStringLiteral("Upload Firmware to %1").arg(node);
}

QString FirmwareUploadTexts::introduction(const QString& node) {
    return QStringLiteral("%1 waits in its boot loader. Choose the firmware file for its model "
                          "and click Upload.")
        .arg(node);
}

QString FirmwareUploadTexts::cancelNote() {
    return QStringLiteral("Cancel leaves the node in its boot loader: to leave it, upload "
                          "firmware or cycle its power.");
}

QString FirmwareUploadTexts::noAnswerAdvice() {
    // The port is typed into the text, not taken from firmware::kTftpPort, to which the session
    // sends; a change there needs one here.
    return QStringLiteral("Check that the node waits in its boot loader (its Status reads "
                          "\"boot loader\"; click Update Firmware again if not), that the "
                          "computer reaches its address, and that no firewall blocks UDP "
                          "port 69. A node set to DHCP may not keep that address in its boot "
                          "loader.");
}

QString FirmwareUploadTexts::nodeError(const firmware::TftpError& error) {
    const QString name = firmware::tftpErrorName(error.code);
    // A code without a name gives only "a TFTP error", without its number. The result is part of a
    // sentence, so it has no full stop.
    QString text = name.isEmpty() ? QStringLiteral("a TFTP error")
                                  : QStringLiteral("%1 (TFTP error %2)").arg(name).arg(error.code);
    // The node's own words are trimmed first, so a text of nothing but spaces adds no empty
    // quotation marks.
    const QString message = discovery::shownText(error.text.trimmed());
    if (!message.isEmpty()) text += QStringLiteral(": \u201C%1\u201D").arg(message);
    return text;
}

QString FirmwareUploadTexts::outcome(const QString& node, const QString& fileName,
                                     const UploadOutcome& outcome, const QByteArray& sha256,
                                     const firmware::UploadLimits& limits) {
    // Half of a 1048576-byte image reads as both byte counts joined by "of". The arguments go in
    // through one arg() call, here and below, so a "%2" inside a file or node name is not taken
    // for a placeholder.
    const QString sent =
        QStringLiteral("%1 of %2").arg(byteCount(outcome.sent), byteCount(outcome.size));
    switch (outcome.kind) {
    case UploadOutcome::Kind::Uploaded:
        // The hash goes in as it is, so the caller must pass it as readable text, not as raw
        // digest bytes.
        return QStringLiteral("Uploaded %1 to %2: %3 in %4 s, SHA-256 %5.")
            .arg(fileName, node, byteCount(outcome.size), seconds(outcome.elapsedMs),
                 QString::fromLatin1(sha256));
    case UploadOutcome::Kind::Refused:
        // At the write request, or after some blocks.
        return QStringLiteral("%1 refused the upload%2: %3. %4")
            .arg(node, outcome.sent > 0 ? QStringLiteral(" after ") + sent : QString(),
                 nodeError(outcome.error), stays());
    // Quotes the limit for one block, where TooSlow quotes the one for the whole upload. It ends
    // with things to check instead of stays(), since a silent node may not be in its boot loader
    // at all.
    case UploadOutcome::Kind::NoAnswer:
        return QStringLiteral("No answer from the boot loader of %1 for %2 s (%3 sent). %4")
            .arg(node, seconds(limits.blockMs), sent, noAnswerAdvice());
    case UploadOutcome::Kind::TooSlow:
        return QStringLiteral("The upload to %1 took longer than the %2 s allowed (%3 sent). %4")
            .arg(node, seconds(limits.totalMs), sent, stays());
    case UploadOutcome::Kind::Cancelled:
        return QStringLiteral("Upload to %1 cancelled (%2 sent). %3").arg(node, sent, stays());
    // Failed leaves the switch for the general text below, as would a kind added later without a
    // case of its own.
    case UploadOutcome::Kind::Failed: break;
    }
    return QStringLiteral("Upload to %1 failed (%2 sent): %3. %4")
        .arg(node, sent, outcome.detail, stays());
}

QString FirmwareUploadTexts::reportsFirmware(const QString& shortName, int major, int minor) {
    // The numbers are joined without padding: 4 and 3 give "4.3", 4 and 10 give "4.10".
    return QStringLiteral("%1 now reports firmware %2.%3").arg(shortName).arg(major).arg(minor);
}

QString FirmwareUploadTexts::silentAfterUpload(const QString& node, int watchSeconds) {
    return QStringLiteral("%1 has not answered a poll in the %2 s since the upload: if it stays "
                          "in its boot loader, cycle its power.")
        .arg(node)
        .arg(watchSeconds);
}

}  // namespace zeph::commands
