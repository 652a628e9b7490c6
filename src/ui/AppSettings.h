#pragma once
// The application's settings file (QSettings): the write guard replacement.

#include <QSettings>
#include <QString>

namespace zeph::ui {

// 32 hexadecimal digits; replaces the built-in write guard when valid.
inline const QString kWriteGuardKey = QStringLiteral("protocol/writeGuard");

enum class GuardSetting { Absent, Applied, Invalid };

// Applies the stored write guard, if any; an invalid value changes nothing.
GuardSetting applyWriteGuardSetting(const QSettings& settings);

}  // namespace zeph::ui
