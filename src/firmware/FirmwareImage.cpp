#include "firmware/FirmwareImage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zeph::firmware {

QByteArray FirmwareImage::sha256() const {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString byteCount(qint64 bytes) {
    QString digits = QString::number(bytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(' '));
    return digits + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

ImageRead readFirmwareImage(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const auto refuse = [](const QString& why) { return ImageRead{std::nullopt, why}; };
    if (!info.exists()) return refuse(QStringLiteral("%1 does not exist.").arg(path));
    if (!info.isFile()) return refuse(QStringLiteral("%1 is not a file.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("%1 cannot be read: %2.").arg(path, file.errorString()));
    // Read one byte more than allowed: a file that grew since it was chosen
    // is judged by what it holds now.
    const QByteArray bytes = file.read(kMaxImageBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("%1 cannot be read: %2.").arg(path, file.errorString()));
    if (bytes.isEmpty()) return refuse(QStringLiteral("%1 is empty.").arg(name));
    if (bytes.size() > kMaxImageBytes) {
        return refuse(QStringLiteral("%1 holds %2; a firmware file is at most 16 MiB (%3).")
                          .arg(name, byteCount(qMax(info.size(), qint64(bytes.size()))),
                               byteCount(kMaxImageBytes)));
    }
    return {FirmwareImage{info.absoluteFilePath(), name, bytes}, {}};
}

}  // namespace zeph::firmware
