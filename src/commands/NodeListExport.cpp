/*
 * Joins table rows into text, with one function to prepare a cell and a separator and line end for
 * each format.
 */
#include "commands/NodeListExport.h"

#include <QRegularExpression>

namespace zeph::commands {

namespace {

QString csvCell(QString cell) {
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
    if (!cell.contains(needsQuotes)) return cell;
    // Quotes are doubled before the outer pair is added, or that pair would be doubled too: a"b
    // becomes "a""b".
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString tsvCell(QString cell) {
    static const QRegularExpression breaks(QStringLiteral("[\t\r\n]"));
    // Characters are replaced one by one, so a CRLF leaves two spaces.
    return cell.replace(breaks, QStringLiteral(" "));
}

QString joined(const TableText& rows, QString (*cell)(QString), QChar separator,
               const QString& lineEnd) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& c : row) cells << cell(c);
        // The last row gets its line end too; no rows give empty text.
        text += cells.join(separator) + lineEnd;
    }
    return text;
}

}  // namespace

QString csvText(const TableText& rows) {
    return joined(rows, csvCell, QLatin1Char(','), QStringLiteral("\r\n"));
}

QString tabSeparatedText(const TableText& rows) {
    return joined(rows, tsvCell, QLatin1Char('\t'), QStringLiteral("\n"));
}

}  // namespace zeph::commands
