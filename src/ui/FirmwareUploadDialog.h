#pragma once
// The dialogue of one node's firmware upload: the file, Upload, a progress
// bar with the bytes sent, Cancel, and what happened. It stays open beside
// the window (not modal), so that the window keeps working during an upload.

#include <QDialog>

#include "commands/FirmwareUploadView.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zeph::ui {

class FirmwareUploadDialog : public QDialog, public commands::FirmwareUploadView {
    Q_OBJECT
public:
    FirmwareUploadDialog(const QString& title, QWidget* parent);

    void setActions(Actions actions) override { m_actions = std::move(actions); }
    void showStage(Stage stage) override;
    void showFile(const QString& path, const QString& summary) override;
    void showProgress(qint64 sent, qint64 total) override;
    void showMessage(const QString& text) override;
    void showNote(const QString& text) override;
    void present() override;
    void dismiss() override { hide(); }

    // Escape and the close box: as Cancel.
    void reject() override;

    QLabel* message = nullptr;          // firmwareUploadMessage
    QLineEdit* file = nullptr;          // firmwareFile (read only)
    QPushButton* chooseFile = nullptr;  // firmwareChooseFile
    QLabel* fileSummary = nullptr;      // firmwareFileSummary
    QProgressBar* progress = nullptr;   // firmwareUploadProgress
    QLabel* progressText = nullptr;     // firmwareUploadBytes
    QLabel* note = nullptr;             // firmwareUploadNote
    QPushButton* upload = nullptr;      // firmwareUpload
    QPushButton* cancel = nullptr;      // firmwareUploadCancel

private:
    Actions m_actions;
};

}  // namespace zeph::ui
