#pragma once
// The node table as text: CSV for File | Export Node List… (RFC 4180: a
// cell with a comma, a quote or a line break is quoted, its quotes doubled;
// lines end in CRLF) and tab-separated lines for the clipboard (tabs and line
// breaks inside a cell become spaces).

#include <QList>
#include <QString>
#include <QStringList>

namespace zeph::commands {

using TableText = QList<QStringList>;  // rows of cells

QString csvText(const TableText& rows);
QString tabSeparatedText(const TableText& rows);

}  // namespace zeph::commands
