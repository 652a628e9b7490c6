#pragma once
// What the user reads of a firmware upload: the dialogue's texts and the
// outcomes, for the dialogue and the status line alike.

#include <QString>

#include "firmware/Upload.h"

namespace zeph::commands {

struct FirmwareUploadTexts {
    // "Upload Firmware to FOH Bridge (10.77.0.11)".
    static QString title(const QString& node);
    // What the dialogue says first.
    static QString introduction(const QString& node);
    // What it says throughout: Cancel leaves the node in its boot loader, and how to leave that.
    static QString cancelNote();
    // What to check when the boot loader does not answer; the Help page
    // gives the same advice.
    static QString noAnswerAdvice();
    // Refused, no answer, cancelled...: the upload's outcome in one text.
    static QString outcome(const QString& node, const QString& fileName,
                           const firmware::UploadOutcome& outcome, const QByteArray& sha256,
                           const firmware::UploadLimits& limits);
    // The node's error as the user reads it: "Disk full or allocation
    // exceeded (TFTP error 3): “no room”".
    static QString nodeError(const firmware::TftpError& error);
    // "FOH Bridge now reports firmware 4.3".
    static QString reportsFirmware(const QString& shortName, int major, int minor);
    // The node did not answer a poll within watchSeconds of the upload.
    static QString silentAfterUpload(const QString& node, int watchSeconds);
};

}  // namespace zeph::commands
