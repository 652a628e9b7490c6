#pragma once
// The dialogues of the node settings backup: where to save, what to load,
// and the load dialogue that says what the file holds and asks whether the
// node's network identity comes from the file too; where a table (the node
// list, the patch) is exported; and the firmware file a node is sent. The
// real ones are Qt's file dialogues on the window (ui::WindowFileDialogs);
// tests script them.

#include <QString>
#include <optional>

namespace zeph::commands {

class SettingsFileDialogs {
public:
    // The load dialogue's check box.
    static QString takeIdentityText() {
        return QStringLiteral(
            "Also take the network identity (address, mask, gateway, mode, names) from the file");
    }

    virtual ~SettingsFileDialogs() = default;

    // The file to write; empty text when the user cancelled.
    virtual QString saveFileName(const QString& suggestedName) = 0;
    // The file to read; empty text when the user cancelled.
    virtual QString openFileName() = 0;
    // Shows `text` (plain, "\r" breaks the line) with the takeIdentityText()
    // box unticked. Nothing when the user cancelled, else whether the box
    // was ticked.
    virtual std::optional<bool> confirmLoad(const QString& text) = 0;
    // The CSV file an export writes (File | Export Node List…, Export
    // Patch…), asked under that title; empty text when the user cancelled.
    virtual QString exportFileName(const QString& title, const QString& suggestedName) = 0;
    // The firmware file to upload; empty text when the user cancelled.
    virtual QString firmwareFileName() = 0;
};

}  // namespace zeph::commands
