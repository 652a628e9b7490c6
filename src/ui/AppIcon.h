#pragma once
// The program's icon: the installed theme icon of its desktop entry, else
// the same picture compiled in (PNG renderings of packaging/'s SVG, for a
// Qt without its SVG plugin and a program run from the build tree).

#include <QIcon>
#include <QString>

namespace zeph::ui {

QIcon applicationIcon(const QString& appId);

}  // namespace zeph::ui
