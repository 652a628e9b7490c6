#pragma once
// The real dialogues of the node settings backup: Qt's file dialogues and
// the load dialogue as a message box with the identity check box, all
// application-modal on the window.

#include <QMessageBox>
#include <QString>
#include <memory>

#include "commands/SettingsFileDialogs.h"

namespace zeph::ui {

class WindowFileDialogs : public commands::SettingsFileDialogs {
public:
    explicit WindowFileDialogs(QWidget* parent);

    QString saveFileName(const QString& suggestedName) override;
    QString openFileName() override;
    std::optional<bool> confirmLoad(const QString& text) override;
    QString exportFileName(const QString& title, const QString& suggestedName) override;
    QString firmwareFileName() override;

    // The load dialogue, ready to run: buttons "Cancel" (the default) and
    // "Load", the check box unticked.
    static std::unique_ptr<QMessageBox> buildLoadBox(const QString& text, QWidget* parent);

    // A save dialogue with a suggested name, or an open dialogue (empty
    // suffix), in the folder used last; "All files (*)" follows the filter,
    // or stands alone without one. Empty text when cancelled.
    QString run(const QString& title, const QString& filter, const QString& suffix,
                const QString& suggestedName);

private:
    QWidget* m_parent;
    QString m_directory;  // the last one used, for the next dialogue
};

}  // namespace zeph::ui
