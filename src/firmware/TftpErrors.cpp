#include "firmware/TftpErrors.h"

#include <curl/curl.h>

namespace zeph::firmware {

QString tftpErrorName(int code) {
    switch (code) {
    case 0: return QStringLiteral("Not defined");
    case 1: return QStringLiteral("File not found");
    case 2: return QStringLiteral("Access violation");
    case 3: return QStringLiteral("Disk full or allocation exceeded");
    case 4: return QStringLiteral("Illegal TFTP operation");
    case 5: return QStringLiteral("Unknown transfer ID");
    case 6: return QStringLiteral("File already exists");
    case 7: return QStringLiteral("No such user");
    case 8: return QStringLiteral("Option negotiation refused");
    default: return {};
    }
}

int tftpCodeOfCurlResult(int curlCode) {
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_TFTP_NOTFOUND: return 1;
    case CURLE_TFTP_PERM: return 2;
    case CURLE_REMOTE_DISK_FULL: return 3;
    case CURLE_TFTP_ILLEGAL: return 4;
    case CURLE_TFTP_UNKNOWNID: return 5;
    case CURLE_REMOTE_FILE_EXISTS: return 6;
    case CURLE_TFTP_NOSUCHUSER: return 7;
    default: return TftpError::kUnknownCode;
    }
}

}  // namespace zeph::firmware
