#pragma once
// A firmware file as it is sent. It is read whole once it passes the checks,
// so that the bytes uploaded and their SHA-256 are those that were checked,
// whatever happens to the file meanwhile.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zeph::firmware {

// The largest file sent: 16 MiB. It also keeps the block number of a
// 512-byte transfer below its 16-bit wrap.
inline constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

struct FirmwareImage {
    QString path;
    QString fileName;  // the name the node is sent
    QByteArray bytes;

    // Lower-case hex digits.
    QByteArray sha256() const;
};

struct ImageRead {
    std::optional<FirmwareImage> image;
    QString problem;  // why there is no image: one sentence naming the file
};

// The file at path, if it exists, is a readable regular file, and holds 1 to
// kMaxImageBytes bytes.
ImageRead readFirmwareImage(const QString& path);

// "1 048 576 bytes" (thin groups, so that large sizes read at a glance).
QString byteCount(qint64 bytes);

}  // namespace zeph::firmware
