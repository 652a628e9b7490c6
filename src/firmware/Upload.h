#pragma once
// A firmware upload to a node's boot loader, off the caller's thread: what it
// sends, the limits it keeps, its progress and its outcome, by signals on the
// thread that owns the object. TftpUpload is the real one; tests fake it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "firmware/TftpErrors.h"

namespace zeph::firmware {

inline constexpr quint16 kTftpPort = 69;
// RFC 1350's block; a node that does not accept the blksize option gets it.
inline constexpr int kDefaultBlockSize = 512;
// Asked for with the blksize option (RFC 2348): one Ethernet frame, 1500
// bytes less the IPv4 (20), UDP (8) and TFTP (4) headers.
inline constexpr int kPreferredBlockSize = 1468;

struct UploadLimits {
    // No block acknowledged for this long (nor the write request answered):
    // the node has stopped answering.
    int blockMs = 0;
    // The whole upload. libcurl derives its resend interval from it: an
    // unanswered block goes again every limit / 50 s (5 s up to 250 s).
    int totalMs = 0;

    // The limits for a file of that size: 15 s a block, and a total that a
    // boot loader taking 16 KiB/s still meets, at least 250 s.
    static UploadLimits forSize(qint64 bytes);
};

struct UploadRequest {
    QString host;  // IPv4 address
    quint16 port = kTftpPort;
    QString remoteName;
    QByteArray image;
    int blockSize = kPreferredBlockSize;
    UploadLimits limits;
};

struct UploadOutcome {
    enum class Kind {
        Uploaded,   // every block acknowledged
        Refused,    // the node answered with a TFTP error
        NoAnswer,   // the node stopped answering (blockMs)
        TooSlow,    // the whole upload took longer than totalMs
        Cancelled,  // by cancel()
        Failed,     // anything else, in detail
    };
    Kind kind = Kind::Failed;
    qint64 size = 0;    // bytes of the image
    qint64 sent = 0;    // bytes sent when the upload ended
    int blockSize = 0;  // the block size used; 0 while no block went
    TftpError error;    // of Refused
    QString detail;     // of Failed: what libcurl says
    qint64 elapsedMs = 0;
};

class Upload : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // One upload at a time: ignored while one is running.
    virtual void start(const UploadRequest& request) = 0;
    // The running upload ends soon (within a second) with Cancelled.
    virtual void cancel() = 0;
    virtual bool isRunning() const = 0;

signals:
    // Bytes sent so far of total; at most every few tens of milliseconds.
    void progress(qint64 sent, qint64 total);
    void finished(const zeph::firmware::UploadOutcome& outcome);
};

using UploadFactory = std::function<std::unique_ptr<Upload>()>;

}  // namespace zeph::firmware
