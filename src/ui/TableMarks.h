#pragma once
// How table rows are marked beyond their text: a dot of one colour as a
// cell's icon, with a darker rim, or a ring (no fill) where a second kind
// must not rest on colour alone (drawn at 16 and 32 pixels for scaled
// screens); and a colour part of the way from one to another, for text or a
// row's background that stays readable on the palette.

#include <QColor>
#include <QIcon>

namespace zeph::ui {

QIcon dotIcon(const QColor& colour, bool filled = true);
// `from` moved `share` (0 to 1) of the way to `to`.
QColor blend(const QColor& from, const QColor& to, double share);

}  // namespace zeph::ui
