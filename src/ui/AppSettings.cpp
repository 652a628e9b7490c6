#include "AppSettings.h"

#include "protocol/WriteGuard.h"

namespace zeph::ui {

bool keepPollingSetting(const QSettings& settings) {
    return settings.value(kKeepPollingKey, true).toBool();
}

GuardSetting applyWriteGuardSetting(const QSettings& settings) {
    if (!settings.contains(kWriteGuardKey)) return GuardSetting::Absent;
    const auto value =
        protocol::WriteGuard::parseHex(settings.value(kWriteGuardKey).toString().toStdString());
    if (!value) return GuardSetting::Invalid;
    protocol::WriteGuard::replace(*value);
    return GuardSetting::Applied;
}

QString settingsFileProblem(const QSettings& settings, GuardSetting guard) {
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
