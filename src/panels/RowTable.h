#pragma once
// A read-only table of rows, as the window's tables look: whole rows
// selected, no editing, alternating row colours, one line per row (the
// font's height and a margin), no row numbers, the last column stretched.

#include <QString>

class QTableView;
class QWidget;

namespace zeph::panels {

QTableView* makeRowTable(QWidget* parent, const QString& name);

}  // namespace zeph::panels
