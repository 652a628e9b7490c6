#pragma once
// The application's settings file (QSettings): the write guard replacement,
// the Keep Polling item and the window's layout.

#include <QSettings>
#include <QString>

namespace zeph::ui {

// 32 hexadecimal digits; replaces the built-in write guard when valid.
inline const QString kWriteGuardKey = QStringLiteral("protocol/writeGuard");

// Special | Keep Polling; on when absent.
inline const QString kKeepPollingKey = QStringLiteral("discovery/keepPolling");
bool keepPollingSetting(const QSettings& settings);

class MainWindow;

// The window's size and place, the node column's width at the splitter and
// the node table's column widths, order and sort, as the user left them.
inline const QString kWindowLayoutGroup = QStringLiteral("window");
void saveWindowLayout(QSettings& settings, const MainWindow& window);
// Restores what saveWindowLayout kept; a missing or unreadable entry leaves
// the window as it is built.
void restoreWindowLayout(const QSettings& settings, MainWindow& window);

enum class GuardSetting { Absent, Applied, Invalid };

// Applies the stored write guard, if any; an invalid value changes nothing.
GuardSetting applyWriteGuardSetting(const QSettings& settings);

// What keeps the settings file from being used as written, with the value in
// use instead; empty when nothing does.
QString settingsFileProblem(const QSettings& settings, GuardSetting guard);

}  // namespace zeph::ui
