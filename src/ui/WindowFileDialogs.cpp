/*
 * Asks the user for file names and for the go-ahead to load settings, each in a modal dialogue.
 * The file name methods differ only in the title, filter, suffix and suggested name they hand to
 * run(), which does the work and remembers the folder for the next call. confirmLoad runs the box
 * made by buildLoadBox and reads both the button and the check box from it.
 */
#include "ui/WindowFileDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/MessageBoxAlerts.h"

namespace zeph::ui {

WindowFileDialogs::WindowFileDialogs(QWidget* parent)
    : m_parent(parent), m_directory(QDir::homePath()) {}

QString WindowFileDialogs::run(const QString& title, const QString& filter, const QString& suffix,
                               const QString& suggestedName) {
    QFileDialog dialog(m_parent, title, m_directory);
    dialog.setWindowModality(Qt::ApplicationModal);
    QStringList filters{QObject::tr("All files (*)")};
    if (!filter.isEmpty()) filters.prepend(filter);
    dialog.setNameFilters(filters);
    if (!suffix.isEmpty()) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        // The suggestion is a bare preselection in m_directory; the default suffix is added when
        // the user types a name without one.
        dialog.selectFile(suggestedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().first();
    // Reached only after an accepted dialogue, so cancelling leaves the remembered folder alone.
    m_directory = QFileInfo(path).absolutePath();
    return path;
}

namespace {

QString nodeSettingsFilter() { return QObject::tr("Node settings (*.json)"); }

}  // namespace

QString WindowFileDialogs::saveFileName(const QString& suggestedName) {
    return run(QObject::tr("Save Node Settings"), nodeSettingsFilter(), QStringLiteral("json"),
               suggestedName);
}

QString WindowFileDialogs::openFileName() {
    return run(QObject::tr("Load Node Settings"), nodeSettingsFilter(), {}, {});
}

QString WindowFileDialogs::exportFileName(const QString& title, const QString& suggestedName) {
    return run(title, QObject::tr("CSV files (*.csv)"), QStringLiteral("csv"), suggestedName);
}

QString WindowFileDialogs::firmwareFileName() {
    // The maker's firmware files carry no one suffix.
    return run(QObject::tr("Choose Firmware File"), {}, {}, {});
}

std::unique_ptr<QMessageBox> WindowFileDialogs::buildLoadBox(const QString& text, QWidget* parent) {
    std::unique_ptr<QMessageBox> box =
        MessageBoxAlerts::build({QStringLiteral("Load Node Settings"),
                                 text,
                                 {QStringLiteral("Cancel"), QStringLiteral("Load")},
                                 discovery::AlertStyle::Informational},
                                parent);
    // The message box takes ownership of the check box and deletes it with itself.
    box->setCheckBox(new QCheckBox(takeIdentityText()));
    return box;
}

std::optional<bool> WindowFileDialogs::confirmLoad(const QString& text) {
    const std::unique_ptr<QMessageBox> box = buildLoadBox(text, m_parent);
    box->exec();
    // The answer is the button's place in the list given to build: Cancel is 0, Load is 1. An
    // empty result means do not load; false means load with the box unticked.
    if (MessageBoxAlerts::answerOf(*box) != 1) return std::nullopt;  // not "Load"
    return box->checkBox()->isChecked();
}

}  // namespace zeph::ui
