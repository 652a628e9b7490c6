/*
 * Keeps the write guard, the Keep Polling choice and the window's layout in QSettings and brings
 * them back. The result of applyWriteGuardSetting is passed on to settingsFileProblem, which turns
 * it and the file's status into one message. Saving and restoring the layout share the four keys
 * below, so a renamed key loses what was stored under the old one.
 */
#include "AppSettings.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableView>

#include "protocol/WriteGuard.h"
#include "ui/MainWindow.h"

namespace zeph::ui {

namespace {

const QString kGeometryKey = kWindowLayoutGroup + QStringLiteral("/geometry");
const QString kSplitterKey = kWindowLayoutGroup + QStringLiteral("/nodeColumn");
const QString kNodeTableKey = kWindowLayoutGroup + QStringLiteral("/nodeTable");
const QString kNodeColumnsKey = kWindowLayoutGroup + QStringLiteral("/nodeTableColumns");

}  // namespace

void saveWindowLayout(QSettings& settings, const MainWindow& window) {
    settings.setValue(kGeometryKey, window.saveGeometry());
    settings.setValue(kSplitterKey, window.columnSplitter()->saveState());
    const QHeaderView* header = window.deviceTable()->horizontalHeader();
    settings.setValue(kNodeTableKey, header->saveState());
    settings.setValue(kNodeColumnsKey, header->count());
}

void restoreWindowLayout(const QSettings& settings, MainWindow& window) {
    // Each restore checks what it is given and ignores what it cannot use.
    window.restoreGeometry(settings.value(kGeometryKey).toByteArray());
    window.columnSplitter()->restoreState(settings.value(kSplitterKey).toByteArray());
    // The table's columns only as long as they are the same columns.
    QHeaderView* header = window.deviceTable()->horizontalHeader();
    // A missing count reads as 0 and so matches no table that has columns. With 6 stored and 7
    // columns now, the saved widths and order belong to other columns and stay unused.
    if (settings.value(kNodeColumnsKey).toInt() == header->count())
        header->restoreState(settings.value(kNodeTableKey).toByteArray());
}

bool keepPollingSetting(const QSettings& settings) {
    return settings.value(kKeepPollingKey, true).toBool();
}

GuardSetting applyWriteGuardSetting(const QSettings& settings) {
    if (!settings.contains(kWriteGuardKey)) return GuardSetting::Absent;
    const auto value =
        protocol::WriteGuard::parseHex(settings.value(kWriteGuardKey).toString().toStdString());
    // The guard in use is replaced only after the text has parsed, so a bad value leaves it as it
    // was.
    if (!value) return GuardSetting::Invalid;
    protocol::WriteGuard::replace(*value);
    return GuardSetting::Applied;
}

QString settingsFileProblem(const QSettings& settings, GuardSetting guard) {
    // The file's own status comes first: when it cannot be read, the state of a single entry says
    // little.
    if (settings.status() != QSettings::NoError) {
        return QStringLiteral("The settings file %1 cannot be read; the built-in settings are in use")
            .arg(settings.fileName());
    }
    if (guard == GuardSetting::Invalid) {
        return QStringLiteral("%1 in the settings file %2 is not 32 hexadecimal digits; the "
                              "built-in write guard is in use")
            .arg(kWriteGuardKey, settings.fileName());
    }
    return {};
}

}  // namespace zeph::ui
