#pragma once
// The TFTP error codes of RFC 1350 (and 8 of RFC 2347) by name, and the
// node's error as libcurl reports it.

#include <QString>

namespace zeph::firmware {

struct TftpError {
    // 0 to 8; kUnknownCode when libcurl does not tell which (it folds code 0
    // into 4 and reports codes above 7 as none of its own).
    static constexpr int kUnknownCode = -1;
    int code = kUnknownCode;
    QString text;  // the node's own message, if it sent a readable one
};

// "Disk full or allocation exceeded" for 3; empty for an unknown code.
QString tftpErrorName(int code);

// The code of a TFTP error result of libcurl (a CURLcode); kUnknownCode for
// any other result.
int tftpCodeOfCurlResult(int curlCode);

}  // namespace zeph::firmware
