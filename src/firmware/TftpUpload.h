#pragma once
// The firmware upload as a TFTP write (RFC 1350, octet mode) with libcurl, on
// a thread of its own. The blksize option (RFC 2347/2348) asks for the
// request's block size; a node that does not acknowledge the option gets
// 512-byte blocks, and one that refuses options outright gets the request
// again without any. Progress and the outcome reach the object's thread as
// queued calls.

#include <atomic>
#include <thread>

#include "firmware/Upload.h"

namespace zeph::firmware {

class TftpUpload : public Upload {
    Q_OBJECT
public:
    explicit TftpUpload(QObject* parent = nullptr);
    // Cancels a running upload and waits for its thread (about a second).
    ~TftpUpload() override;

    void start(const UploadRequest& request) override;
    void cancel() override { m_cancel = true; }
    bool isRunning() const override { return m_running; }

private:
    // On the worker thread.
    void run(const UploadRequest& request);
    UploadOutcome attempt(const UploadRequest& request, bool withOptions);
    void post(std::function<void()> call);

    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};

}  // namespace zeph::firmware
