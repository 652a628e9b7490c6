#include "firmware/TftpUpload.h"

#include <QByteArrayView>
#include <QUrl>
#include <QUtf8StringView>
#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>

namespace zeph::firmware {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kMinBlockMs = 15000;
constexpr int kMinTotalMs = 250000;
constexpr qint64 kSlowestBytesPerSecond = 16 * 1024;
// Progress reaches the caller at most this often (and at the end).
constexpr milliseconds kProgressInterval{40};
// A TFTP error message fills at most one 512-byte packet.
constexpr qsizetype kMaxNodeText = 512;

// What the callbacks of one transfer share.
struct Transfer {
    const QByteArray& image;
    const std::atomic<bool>& cancel;
    milliseconds blockLimit;
    std::function<void(qint64 sent)> report;

    // Bytes of the image handed to libcurl: those acknowledged and the block
    // in flight.
    qint64 readAt = 0;
    qint64 sent = 0;  // readAt as the progress callback last saw it
    // The node sent its option acknowledgement again after the first block
    // went (it did not get that block): libcurl starts over at block 1, and
    // reads it afresh.
    bool fromTheStart = false;
    Clock::time_point lastChange = Clock::now();
    Clock::time_point lastReport{};
    enum class Stop { None, Cancelled, Stalled };
    Stop stop = Stop::None;
    // From libcurl's messages (its verbose text is the only place it tells).
    bool nodeError = false;
    QByteArray nodeText{};
    int acknowledgedBlockSize = 0;
};

size_t readImage(char* buffer, size_t size, size_t count, void* data) {
    Transfer& t = *static_cast<Transfer*>(data);
    if (t.fromTheStart) {
        t.fromTheStart = false;
        t.readAt = 0;
    }
    const qint64 left = t.image.size() - t.readAt;
    const qint64 n = std::min<qint64>(left, qint64(size * count));
    std::copy_n(t.image.constData() + t.readAt, n, buffer);
    t.readAt += n;
    return size_t(n);
}

// Called by libcurl at least once a second while the transfer runs.
int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    Transfer& t = *static_cast<Transfer*>(data);
    // libcurl's own count adds the blocks it starts over with.
    const qint64 sent = t.readAt;
    if (t.cancel) {
        t.stop = Transfer::Stop::Cancelled;
        return 1;
    }
    const Clock::time_point now = Clock::now();
    // A block is sent once the one before it is acknowledged: bytes that do
    // not grow mean an acknowledgement that does not come.
    if (sent != t.sent) {
        t.sent = sent;
        t.lastChange = now;
        if (now - t.lastReport >= kProgressInterval || sent == t.image.size()) {
            t.lastReport = now;
            t.report(sent);
        }
    } else if (now - t.lastChange > t.blockLimit) {
        t.stop = Transfer::Stop::Stalled;
        return 1;
    }
    return 0;
}

int onDebug(CURL*, curl_infotype type, char* text, size_t size, void* data) {
    if (type != CURLINFO_TEXT) return 0;
    Transfer& t = *static_cast<Transfer*>(data);
    const QByteArray line = QByteArray(text, qsizetype(size)).trimmed();
    static const QByteArray kNodeError("TFTP error: ");
    static const QByteArray kBlockSize("blksize parsed from OACK (");
    static const QByteArray kOption("got option=(");
    if (line.startsWith(kOption) && t.readAt > 0) {
        t.fromTheStart = true;
    } else if (line.startsWith(kNodeError)) {
        t.nodeError = true;
        const QByteArray message = line.mid(kNodeError.size(), kMaxNodeText);
        t.nodeText = QUtf8StringView(message).isValidUtf8() ? message : QByteArray();
    } else if (line.startsWith(kBlockSize)) {
        const QByteArray rest = line.mid(kBlockSize.size());
        t.acknowledgedBlockSize = rest.left(rest.indexOf(')')).toInt();
    }
    return 0;
}

void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

UploadLimits UploadLimits::forSize(qint64 bytes) {
    const qint64 slowest = bytes * 1000 / kSlowestBytesPerSecond;
    return {kMinBlockMs, int(std::max<qint64>(kMinTotalMs, slowest))};
}

TftpUpload::TftpUpload(QObject* parent) : Upload(parent) { initCurl(); }

TftpUpload::~TftpUpload() {
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

void TftpUpload::start(const UploadRequest& request) {
    if (m_running) return;
    if (m_worker.joinable()) m_worker.join();
    m_cancel = false;
    m_running = true;
    m_worker = std::thread([this, request] { run(request); });
}

void TftpUpload::post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void TftpUpload::run(const UploadRequest& request) {
    UploadOutcome outcome = attempt(request, true);
    // RFC 2347: a node that will not negotiate answers the request with an
    // error (code 8, which libcurl does not name); it takes one without options.
    const bool optionsRefused = outcome.kind == UploadOutcome::Kind::Refused &&
                                outcome.error.code == TftpError::kUnknownCode && outcome.sent == 0;
    if (optionsRefused) outcome = attempt(request, false);
    post([this, outcome] {
        if (m_worker.joinable()) m_worker.join();
        m_running = false;
        emit finished(outcome);
    });
}

UploadOutcome TftpUpload::attempt(const UploadRequest& request, bool withOptions) {
    const qint64 total = request.image.size();
    Transfer t{
        request.image, m_cancel, milliseconds(request.limits.blockMs),
        [this, total](qint64 sent) { post([this, sent, total] { emit progress(sent, total); }); }};
    UploadOutcome outcome;
    outcome.size = total;

    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.detail = QStringLiteral("libcurl could not start a transfer");
        return outcome;
    }
    const QByteArray url = "tftp://" + request.host.toLatin1() + ':' +
                           QByteArray::number(request.port) + '/' +
                           QUrl::toPercentEncoding(request.remoteName);
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "tftp");
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readImage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &t);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(total));
    if (withOptions) {
        curl_easy_setopt(curl, CURLOPT_TFTP_BLKSIZE, long(request.blockSize));
    } else {
        curl_easy_setopt(curl, CURLOPT_TFTP_NO_OPTIONS, 1L);
    }
    // Until the write request is answered libcurl keeps the connect limit,
    // then the total one.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.limits.blockMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.limits.totalMs));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &t);

    const Clock::time_point started = Clock::now();
    const CURLcode result = curl_easy_perform(curl);
    outcome.elapsedMs = std::chrono::duration_cast<milliseconds>(Clock::now() - started).count();
    curl_easy_cleanup(curl);

    outcome.sent = t.readAt;
    if (t.readAt > 0) {
        outcome.blockSize =
            t.acknowledgedBlockSize > 0 ? t.acknowledgedBlockSize : kDefaultBlockSize;
    }
    using Kind = UploadOutcome::Kind;
    const int code = tftpCodeOfCurlResult(result);
    // libcurl's own refusals (a name too long for a packet, a broken option
    // acknowledgement) share the code of "Illegal TFTP operation".
    const bool fromNode = code != TftpError::kUnknownCode && (code != 4 || t.nodeError);
    if (result == CURLE_OK) {
        outcome.kind = Kind::Uploaded;
        outcome.sent = total;
    } else if (t.stop == Transfer::Stop::Cancelled) {
        outcome.kind = Kind::Cancelled;
    } else if (t.stop == Transfer::Stop::Stalled) {
        outcome.kind = Kind::NoAnswer;
    } else if (fromNode || (result == CURLE_ABORTED_BY_CALLBACK && t.nodeError)) {
        outcome.kind = Kind::Refused;
        outcome.error = {fromNode ? code : TftpError::kUnknownCode, QString::fromUtf8(t.nodeText)};
    } else if (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_COULDNT_CONNECT) {
        const bool wholeLimit = t.readAt > 0 && outcome.elapsedMs >= request.limits.totalMs - 1000;
        outcome.kind = wholeLimit ? Kind::TooSlow : Kind::NoAnswer;
    } else {
        outcome.kind = Kind::Failed;
        outcome.detail = QString::fromUtf8(error[0] ? error : curl_easy_strerror(result));
    }
    return outcome;
}

}  // namespace zeph::firmware
