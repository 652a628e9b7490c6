#include "AppSettings.h"

#include "protocol/WriteGuard.h"

namespace zeph::ui {

GuardSetting applyWriteGuardSetting(const QSettings& settings) {
    if (!settings.contains(kWriteGuardKey)) return GuardSetting::Absent;
    const auto value =
        protocol::WriteGuard::parseHex(settings.value(kWriteGuardKey).toString().toStdString());
    if (!value) return GuardSetting::Invalid;
    protocol::WriteGuard::replace(*value);
    return GuardSetting::Applied;
}

}  // namespace zeph::ui
