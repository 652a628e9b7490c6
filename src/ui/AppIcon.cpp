#include "ui/AppIcon.h"

namespace zeph::ui {

QIcon applicationIcon(const QString& appId) {
    QIcon builtIn;
    for (int size : {32, 64, 128})
        builtIn.addFile(QStringLiteral(":/zeph/icons/zeph-config-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(appId, builtIn);
}

}  // namespace zeph::ui
