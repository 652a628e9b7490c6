#pragma once
// The application's settings file (QSettings): the write guard replacement,
// the Keep Polling item and the window's layout.

#include <QSettings>
#include <QString>
#include <functional>
#include <optional>

#include "protocol/RdmUid.h"
#include "ui/SettingsFileCheck.h"

namespace zeph::ui {

// 32 hexadecimal digits; replaces the built-in write guard when valid.
inline const QString kWriteGuardKey = QStringLiteral("protocol/writeGuard");

// Special | Keep Polling; on when absent.
inline const QString kKeepPollingKey = QStringLiteral("discovery/keepPolling");
bool keepPollingSetting(const QSettings& settings);

// This program's RDM source UID, "MMMM:DDDDDDDD" in hexadecimal digits;
// absent, the default: 7FF0 and the last four bytes of the interface's MAC.
inline const QString kRdmSourceUidKey = QStringLiteral("rdm/sourceUid");
struct SourceUidSetting {
    std::optional<protocol::RdmUid> uid;  // the stored one, when usable
    bool invalid = false;                 // stored, but no UID (or a broadcast one)
};
SourceUidSetting sourceUidSetting(const QSettings& settings);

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

// Checks the file of `settings` before it is read (see SettingsFileCheck); a
// settings store that is no INI text file is left to QSettings.
SettingsFileCheck checkSettingsFile(const QSettings& settings);

// What keeps the settings file from being used as written, with what is in
// use instead, and whether it can be written; empty when nothing does.
QString settingsFileProblem(const SettingsFileCheck& check, GuardSetting guard,
                            bool sourceUidInvalid = false);

// The settings file while the program runs: the saves into it, and its
// lasting problem for the status line, found at start-up or, told once, by
// the first save that fails.
class AppSettingsFile {
public:
    using Show = std::function<void(const QString& problem)>;
    AppSettingsFile(const QSettings& settings, const SettingsFileCheck& check, GuardSetting guard,
                    bool sourceUidInvalid = false);
    const QString& problem() const { return m_problem; }
    // Shows the problem, if any, now and again when it grows.
    void showProblemOn(Show show);
    // Writes with `write` and syncs; nothing goes into a file that is not to be written.
    void save(const std::function<void(QSettings&)>& write);

private:
    QString m_path;
    QSettings::Format m_format;
    bool m_writable;
    bool m_saveFailed = false;
    QString m_problem;
    Show m_show;
};

}  // namespace zeph::ui
