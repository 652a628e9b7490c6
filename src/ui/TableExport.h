#pragma once
// A table view as text, as the user sees it: the visible columns in view
// order and the rows the view shows, for copying and for File | Export… as
// CSV (commands/NodeListExport.h).

#include <QList>
#include <QString>
#include <optional>

#include "commands/NodeListExport.h"

class QTableView;

namespace zeph::commands {
class SettingsFileDialogs;
}  // namespace zeph::commands

namespace zeph::ui {

// The visible columns' texts of these view rows, the headings first when asked.
commands::TableText visibleCells(const QTableView& view, const QList<int>& viewRows, bool headings);

// What an export did: the file, and the rows written or why none were.
struct TableExport {
    QString path;
    int rows = 0;
    QString error;  // empty: written
};
// Asks the dialogues for a CSV file (title, suggested name) and writes every
// row the view shows to it, headings first. Nothing when the user cancelled.
std::optional<TableExport> exportTable(const QTableView& view,
                                       commands::SettingsFileDialogs& dialogs, const QString& title,
                                       const QString& suggestedName);

}  // namespace zeph::ui
