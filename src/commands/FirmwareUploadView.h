#pragma once
// The dialogue of one node's firmware upload as the commands drive it; the
// window's is ui::FirmwareUploadDialog. Every text is plain ("\r" breaks the
// line).

#include <QString>
#include <functional>

namespace zeph::commands {

class FirmwareUploadView {
public:
    // What the buttons offer.
    enum class Stage {
        ChooseFile,  // no usable file yet: Upload is off
        Ready,       // a file that passed the checks: Upload is on
        Uploading,   // Cancel stops the upload
        Uploaded,    // nothing more to send: Cancel reads Close
    };
    struct Actions {
        std::function<void()> chooseFile;
        std::function<void()> upload;
        // The Cancel button, Escape or the window's close box.
        std::function<void()> cancel;
    };

    virtual ~FirmwareUploadView() = default;

    virtual void setActions(Actions actions) = 0;
    virtual void showStage(Stage stage) = 0;
    // The chosen file and what the checks found of it ("1 048 576 bytes").
    virtual void showFile(const QString& path, const QString& summary) = 0;
    virtual void showProgress(qint64 sent, qint64 total) = 0;
    // A problem or an outcome.
    virtual void showMessage(const QString& text) = 0;
    // What stays in view whatever happens: what Cancel leaves behind.
    virtual void showNote(const QString& text) = 0;
    // Shows the dialogue in front of the window.
    virtual void present() = 0;
    virtual void dismiss() = 0;
};

}  // namespace zeph::commands
