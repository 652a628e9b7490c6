#pragma once
// File dialogues for tests: answer with scripted paths and a scripted load
// choice, and record what they were asked.

#include <QStringList>
#include <functional>

#include "commands/SettingsFileDialogs.h"

namespace zeph::testing {

class ScriptedFileDialogs : public commands::SettingsFileDialogs {
public:
    QString saveFileName(const QString& suggestedName) override {
        suggestions << suggestedName;
        opened();
        return savePath;
    }
    QString openFileName() override {
        ++openAsked;
        opened();
        return openPath;
    }
    std::optional<bool> confirmLoad(const QString& text) override {
        questions << text;
        opened();
        return loadAnswer;
    }
    QString exportFileName(const QString& title, const QString& suggestedName) override {
        exportTitles << title;
        exportSuggestions << suggestedName;
        opened();
        return exportPath;
    }

    QString firmwareFileName() override {
        ++firmwareAsked;
        opened();
        return firmwarePath;
    }

    QString savePath;  // empty: the save dialogue is cancelled
    QString openPath;  // empty: the open dialogue is cancelled
    QString exportPath;  // empty: the export dialogue is cancelled
    QString firmwarePath;  // empty: the firmware file dialogue is cancelled
    std::optional<bool> loadAnswer = false;  // "Load" with the identity kept; nothing: "Cancel"
    // Runs while a dialogue is open (to let datagrams arrive meanwhile).
    std::function<void()> whileOpen;

    QStringList suggestions;  // of the save dialogues
    int openAsked = 0;
    QStringList questions;  // of the load dialogues
    QStringList exportTitles;  // of the export dialogues
    QStringList exportSuggestions;
    int firmwareAsked = 0;

private:
    void opened() {
        if (whileOpen) whileOpen();
    }
};

}  // namespace zeph::testing
