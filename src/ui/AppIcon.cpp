#include "ui/AppIcon.h"

namespace zeph::ui {

QIcon applicationIcon(const QString& appId) {
    QIcon builtIn;
    for (int size : {32, 64, 128})
        builtIn.addFile(QStringLiteral(":/zeph/icons/zeph-config-%1.png").arg(size),
                        QSize(size, size));
    // A theme that lists only the SVG gives an icon that draws nothing
    // where Qt's SVG plugin is not installed.
    const QIcon theme = QIcon::fromTheme(appId);
    return !theme.isNull() && !theme.pixmap(64).isNull() ? theme : builtIn;
}

}  // namespace zeph::ui
