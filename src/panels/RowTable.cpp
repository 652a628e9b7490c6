/*
 * Creates a QTableView set up for showing rows and returns it without a model, which the caller
 * has to set; the parent owns the table.
 */
#include "panels/RowTable.h"

#include <QHeaderView>
#include <QTableView>

namespace zeph::panels {

QTableView* makeRowTable(QWidget* parent, const QString& name) {
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // The vertical header sets the row height even while hidden.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

}  // namespace zeph::panels
