/*
 * Shows one firmware upload and passes the user's choices on; it neither reads the file nor sends
 * it. The constructor builds the widgets and connects the buttons to the callbacks in m_actions,
 * which are looked up at each click, so setActions() may come later. The caller then drives the
 * dialog: showStage() decides which buttons work, and the other show methods fill in the file, the
 * bytes and the texts.
 */
#include "ui/FirmwareUploadDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "firmware/FirmwareImage.h"

namespace zeph::ui {

namespace {

template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Plain text, so that a file name or message containing "<" appears as it is and not as rich text;
// wrapped and selectable, so that it can be read whole and copied.
QLabel* plainLabel(const char* name) {
    auto* label = named(new QLabel, name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

FirmwareUploadDialog::FirmwareUploadDialog(const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("firmwareUploadDialog"));
    setWindowTitle(title);
    setWindowModality(Qt::NonModal);
    setMinimumWidth(520);

    message = plainLabel("firmwareUploadMessage");
    file = named(new QLineEdit, "firmwareFile");
    file->setReadOnly(true);
    file->setPlaceholderText(tr("No file chosen"));
    chooseFile = named(new QPushButton(tr("Choose File…")), "firmwareChooseFile");
    fileSummary = plainLabel("firmwareFileSummary");
    progress = named(new QProgressBar, "firmwareUploadProgress");
    progress->setRange(0, 1);
    progress->setValue(0);
    progressText = plainLabel("firmwareUploadBytes");
    note = plainLabel("firmwareUploadNote");
    upload = named(new QPushButton(tr("Upload")), "firmwareUpload");
    cancel = named(new QPushButton(tr("Cancel")), "firmwareUploadCancel");
    upload->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file, 1);
    fileRow->addWidget(chooseFile);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(upload);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addLayout(fileRow);
    layout->addWidget(fileSummary);
    layout->addWidget(progress);
    layout->addWidget(progressText);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(chooseFile, &QPushButton::clicked, this, [this] {
        if (m_actions.chooseFile) m_actions.chooseFile();
    });
    connect(upload, &QPushButton::clicked, this, [this] {
        if (m_actions.upload) m_actions.upload();
    });
    connect(cancel, &QPushButton::clicked, this, &FirmwareUploadDialog::reject);
}

// A cancel action that is set takes the place of closing: the dialog stays open until dismiss(),
// whose hide() does not come back here. Without one it closes as an ordinary dialog.
void FirmwareUploadDialog::reject() {
    if (m_actions.cancel) {
        m_actions.cancel();
    } else {
        QDialog::reject();
    }
}

void FirmwareUploadDialog::showStage(Stage stage) {
    chooseFile->setEnabled(stage == Stage::ChooseFile || stage == Stage::Ready);
    upload->setEnabled(stage == Stage::Ready);
    cancel->setText(stage == Stage::Uploaded ? tr("Close") : tr("Cancel"));
    if (stage == Stage::Ready) upload->setDefault(true);
}

void FirmwareUploadDialog::showFile(const QString& path, const QString& summary) {
    file->setText(path);
    file->setCursorPosition(int(path.size()));  // the file's name shows
    fileSummary->setText(summary);
}

// With a total of 0 the range still ends at 1, because Qt draws a range of 0 to 0 as a busy bar,
// and the percentage is 0 without a division. The bar ignores values outside its range, hence the
// limit to total. The percentage is cut, not rounded: 1500 of 4000 bytes gives 37.
void FirmwareUploadDialog::showProgress(qint64 sent, qint64 total) {
    // Images are at most 16 MiB: the byte counts fit the bar's int range.
    progress->setRange(0, int(std::max<qint64>(total, 1)));
    progress->setValue(int(std::min(sent, total)));
    const int percent = total > 0 ? int(sent * 100 / total) : 0;
    progressText->setText(tr("%1 of %2 sent (%3 %)")
                              .arg(firmware::byteCount(sent), firmware::byteCount(total))
                              .arg(percent));
}

void FirmwareUploadDialog::showMessage(const QString& text) {
    message->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void FirmwareUploadDialog::showNote(const QString& text) { note->setText(text); }

void FirmwareUploadDialog::present() {
    show();
    raise();
    activateWindow();
}

}  // namespace zeph::ui
