#pragma once
// A firmware upload for tests: records what it was asked to send and reports
// the progress and outcome the test chooses.

#include <QList>
#include <QPointer>

#include "firmware/Upload.h"

namespace zeph::testing {

class FakeUpload : public firmware::Upload {
public:
    void start(const firmware::UploadRequest& request) override {
        requests << request;
        m_running = true;
    }
    void cancel() override { ++cancels; }
    bool isRunning() const override { return m_running; }

    void report(qint64 sent) { emit progress(sent, requests.last().image.size()); }
    void finish(firmware::UploadOutcome outcome) {
        m_running = false;
        emit finished(outcome);
    }

    QList<firmware::UploadRequest> requests;
    int cancels = 0;

private:
    bool m_running = false;
};

// The factory of the application's uploads, keeping each one made.
struct FakeUploads {
    firmware::UploadFactory factory() {
        return [this] {
            auto upload = std::make_unique<FakeUpload>();
            made << upload.get();
            return upload;
        };
    }
    FakeUpload* last() const { return made.isEmpty() ? nullptr : made.last().data(); }

    QList<QPointer<FakeUpload>> made;
};

}  // namespace zeph::testing
