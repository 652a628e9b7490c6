#pragma once
// The check of the settings file before QSettings reads it: the lines its
// IniFormat cannot read, and a file that is not text at all, which is moved
// aside so that it is kept as it is and no save replaces it.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <utility>

namespace zeph::ui {

struct IniTextCheck {
    QString notText;             // why the bytes are no settings text; empty when they are
    QList<int> unreadableLines;  // lines IniFormat leaves out, by number from 1
};

// Splits the text into lines as IniFormat does (a quoted part or a `\` escape
// runs on past a line break, `;` starts a comment) and names each line that
// is neither a `[section]` nor a `key=value`; a line starting with `#` is taken
// as the comment it is meant to be.
IniTextCheck checkIniText(QByteArrayView text);

struct SettingsFileCheck {
    explicit SettingsFileCheck(QString file) : path(std::move(file)) {}
    QString path;
    QString cannotRead;          // why nothing of the file can be used; empty when it can
    QList<int> unreadableLines;  // of a file that is used
    QString keptAs;              // where the file as it was is kept (moved or copied), if it is
    QString keepFailure;         // why it could not be kept at keptAs
    bool writable = true;        // saves may go into the file
};

// Checks the INI settings file at `path` (absent is fine). One that cannot be
// used is moved to a free `<path>.bad…` name; one with unreadable lines is
// copied there first when a save would rewrite it without them.
SettingsFileCheck checkSettingsFile(const QString& path);

}  // namespace zeph::ui
