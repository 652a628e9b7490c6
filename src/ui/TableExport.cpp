/*
 * Reads a table view into rows of text and writes them to a file as CSV. exportTable gets a path
 * from the dialogues, numbers all rows of the model, has visibleCells fetch headings and cells,
 * and passes the result through csvText. The bytes go out through a QSaveFile, so a failed write
 * leaves an existing file at that path as it was.
 */
#include "ui/TableExport.h"

#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>

#include "commands/SettingsFileDialogs.h"

namespace zeph::ui {

commands::TableText visibleCells(const QTableView& view, const QList<int>& viewRows,
                                 bool headings) {
    const QHeaderView* header = view.horizontalHeader();
    const QAbstractItemModel* model = view.model();
    commands::TableText rows;
    if (!model) return rows;
    QList<int> columns;
    // Walks the on-screen positions but keeps logical numbers, since the model is asked by logical
    // column; a column dragged to the front is thus read first.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) columns << logical;
    }
    if (headings) {
        QStringList titles;
        for (int column : columns) titles << model->headerData(column, Qt::Horizontal).toString();
        rows << titles;
    }
    for (int row : viewRows) {
        QStringList texts;
        for (int column : columns) texts << model->index(row, column).data().toString();
        rows << texts;
    }
    return rows;
}

std::optional<TableExport> exportTable(const QTableView& view,
                                       commands::SettingsFileDialogs& dialogs, const QString& title,
                                       const QString& suggestedName) {
    const QString path = dialogs.exportFileName(title, suggestedName);
    if (path.isEmpty()) return std::nullopt;
    QList<int> rows;
    const int count = view.model() ? view.model()->rowCount() : 0;
    for (int row = 0; row < count; ++row) rows << row;
    QSaveFile file(path);
    const QByteArray text = commands::csvText(visibleCells(view, rows, true)).toUtf8();
    // Without a successful commit() the temporary file never replaces the one at the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return TableExport{path, 0, file.errorString()};
    // The heading line is not counted.
    return TableExport{path, static_cast<int>(rows.size()), {}};
}

}  // namespace zeph::ui
